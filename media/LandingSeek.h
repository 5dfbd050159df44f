#pragma once

#include <algorithm>
#include <functional>
#include <optional>

// Without an index (MPEG-TS) a seek lands wherever its search finds the
// stream, at times after the point asked for. A reader then goes back
// further, twice as far each time, and at last opens the file again, which
// always starts at its first frame.
struct LandingSeek {
    // False when the file cannot seek.
    std::function<bool(double seconds)> seekTo;
    // Reads the first frame there and keeps it for the caller: its time, or
    // nothing at the end of the stream or when reading failed.
    std::function<std::optional<double>()> land;
    std::function<bool()> failed;
    // Back to the file's start; false when it cannot be opened again.
    std::function<bool()> rewind;
};

// True once the next frame lies no later than `seconds` (or is the first
// after it when nothing lies before).
inline bool SeekNoLaterThan(double seconds, double slackSeconds, const LandingSeek& steps)
{
    constexpr double FirstStepBackSeconds = 2.0;
    for (double back = 0.0;; back = std::max(2 * back, FirstStepBackSeconds)) {
        const double target = seconds - back;
        if (target <= 0.0)
            return steps.rewind();
        if (!steps.seekTo(target))
            return false;
        const std::optional<double> landed = steps.land();
        if (steps.failed())
            return false;
        if (landed && *landed <= seconds + slackSeconds)
            return true;
    }
}
