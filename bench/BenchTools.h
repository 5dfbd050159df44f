#pragma once

#include "document/Timecode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <functional>

// Median, 95th percentile and maximum of a run of measurements, in ms.
struct Figures {
    double median, p95, max;
};

// The Timecode a player at `seconds` would give.
inline QString TimecodeAt(double seconds, TimeLineForm form = TimeLineForm::Colon)
{
    const int whole = int(seconds);
    return FormatTimecode(QStringLiteral("%1:%2")
                              .arg(whole / 60, 2, 10, QLatin1Char('0'))
                              .arg(whole % 60, 2, 10, QLatin1Char('0')),
                          seconds, form);
}

// Serves events until `condition` holds; false after `milliseconds`.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}
