#pragma once

#include "media/FrameRate.h"

#include <mutex>
#include <optional>
#include <vector>

// The shot changes found so far and the stretches of the video already
// examined, shared by the detecting thread and the GUI. Every lock is held
// for one copy or one change.
class ShotStore {
public:
    void reset(double durationSeconds, double framesPerSecond);
    // Everything at once, from the cache.
    void fill(std::vector<double> cuts, double framesPerSecond);

    // The pair of pictures at `fromSeconds` and `toSeconds` was compared;
    // `cut` when the second one starts a new shot, unless a cut within two
    // frames of it is known.
    void examined(double fromSeconds, double toSeconds, bool cut);
    // The stream ended after the picture at `seconds`.
    void endAt(double seconds);

    std::vector<double> cuts() const;
    std::vector<double> cuts(double fromSeconds, double toSeconds) const;
    double framesPerSecond() const;
    bool isExamined(double fromSeconds, double toSeconds) const;
    // The first moment at or after `seconds` not yet examined, or nothing
    // when all of the video from there on is.
    std::optional<double> firstGap(double seconds) const;
    // Where the examined stretch that begins after `seconds` starts; the
    // end of the video when there is none.
    std::optional<double> nextExamined(double seconds) const;
    double examinedFraction() const;
    // True when all of it came at once, from the cache.
    bool cameFromCache() const;

private:
    struct Span {
        double from, to;
    };
    bool coveredLocked(double from, double to) const;

    mutable std::mutex mutex_;
    std::vector<double> cuts_;
    std::vector<Span> examined_;
    double duration_ = 0.0;
    double framesPerSecond_ = UnknownFrameRate;
    std::optional<double> end_;
    bool fromCache_ = false;
};
