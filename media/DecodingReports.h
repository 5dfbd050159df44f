#pragma once

#include <QString>

#include <functional>

// What a decoding thread reports; called on that thread.
struct DecodingReports {
    std::function<void(double fromSeconds, double toSeconds)> regionUpdated;
    std::function<void(double fraction)> progressed;
    std::function<void(const QString& note)> noted;
    std::function<void()> finished;
};
