#include "shots/ShotRules.h"

#include "media/FrameRate.h"

#include <algorithm>
#include <cmath>

namespace ShotRules {

namespace {

// Times computed from frame counts land a hair off the frame they mean.
constexpr double Slack = 1e-6;

double frames(int count, double fps)
{
    return count / UsableFrameRate(fps);
}

std::optional<double> nearestWithin(double time, const std::vector<double>& times, double reach)
{
    std::optional<double> nearest;
    for (const double candidate : times) {
        const double distance = std::abs(candidate - time);
        if (distance <= reach && (!nearest || distance < std::abs(*nearest - time)))
            nearest = candidate;
    }
    return nearest;
}

} // namespace

double snapStart(double start, const std::vector<double>& cuts, double fps)
{
    const double near = frames(NearFrames, fps) + Slack;
    const auto from = std::lower_bound(cuts.begin(), cuts.end(), start - near);
    const auto to = std::upper_bound(from, cuts.end(), start + near);
    return nearestWithin(start, {from, to}, near).value_or(start);
}

double snapEnd(double end, double start, const std::vector<double>& cuts, double fps)
{
    const double near = frames(NearFrames, fps) + Slack;
    std::optional<double> cut;
    for (auto it = std::upper_bound(cuts.begin(), cuts.end(), std::max(start, end - near));
         it != cuts.end() && *it <= end + near; ++it) {
        // Before the cut by up to 12 frames, or past it by fewer than 12.
        const bool applies = end <= *it || end - *it < near - 2 * Slack;
        if (applies && (!cut || std::abs(*it - end) < std::abs(*cut - end)))
            cut = *it;
    }
    if (!cut)
        return end;
    const double moved = *cut - frames(EndGapFrames, fps);
    return moved > start + Slack ? moved : end;
}

CueSpan snapCue(CueSpan cue, const std::vector<double>& cuts, double fps)
{
    cue.start = snapStart(cue.start, cuts, fps);
    cue.end = snapEnd(cue.end, cue.start, cuts, fps);
    return cue;
}

std::optional<double> magnet(double dragged, const std::vector<double>& candidates, double pixelsPerSecond,
                             double tolerancePixels)
{
    if (pixelsPerSecond <= 0.0 || tolerancePixels < 0.0)
        return std::nullopt;
    return nearestWithin(dragged, candidates, tolerancePixels / pixelsPerSecond);
}

} // namespace ShotRules
