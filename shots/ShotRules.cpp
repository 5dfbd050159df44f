/*
 * Moves cue edges to fit nearby shot changes, and finds the candidate a dragged edge sticks to.
 * Frame counts become milliseconds at the given rate, a binary search narrows the sorted cuts to a
 * window, and the nearest one in reach wins. An edge with no cut in reach comes back unchanged.
 */
#include "shots/ShotRules.h"

#include "media/FrameRate.h"

#include <algorithm>
#include <cmath>

namespace ShotRules {

namespace {

// Frame counts in milliseconds land between whole ones: half a millisecond
// takes the whole one they mean.
constexpr double Slack = 0.5;

double framesMs(int count, double fps)
{
    return count * 1000.0 / UsableFrameRate(fps);
}

template <class Time>
std::optional<Time> nearestWithin(Time time, const std::vector<Time>& times, double reach)
{
    std::optional<Time> nearest;
    for (const Time candidate : times) {
        const double distance = std::abs(double(candidate - time));
        // Strictly nearer, so of two equally distant candidates the first in the list wins.
        if (distance <= reach && (!nearest || distance < std::abs(double(*nearest - time))))
            nearest = candidate;
    }
    return nearest;
}

} // namespace

qint64 snapStart(qint64 startMs, const std::vector<qint64>& cutsMs, double fps)
{
    // At 25 fps this is 480.5 ms. The search window rounds out to 481, and nearestWithin then
    // turns away a cut 481 ms off.
    const double near = framesMs(NearFrames, fps) + Slack;
    const auto from = std::lower_bound(cutsMs.begin(), cutsMs.end(), startMs - std::llround(near));
    const auto to = std::upper_bound(from, cutsMs.end(), startMs + std::llround(near));
    return nearestWithin(startMs, {from, to}, near).value_or(startMs);
}

qint64 snapEnd(qint64 endMs, qint64 startMs, const std::vector<qint64>& cutsMs, double fps)
{
    const double near = framesMs(NearFrames, fps) + Slack;
    std::optional<qint64> cut;
    // Cuts at or before the start are left out, including one snapStart has just moved the start
    // onto. At 25 fps an end 479 ms past a cut still applies, one 480 ms past does not.
    for (auto it = std::upper_bound(cutsMs.begin(), cutsMs.end(), std::max<qint64>(startMs, endMs - std::llround(near)));
         it != cutsMs.end() && *it <= endMs + near; ++it) {
        // Before the cut by up to 12 frames, or past it by fewer than 12.
        const bool applies = endMs <= *it || double(endMs - *it) < near - 2 * Slack;
        if (applies && (!cut || std::abs(*it - endMs) < std::abs(*cut - endMs)))
            cut = *it;
    }
    if (!cut)
        return endMs;
    const qint64 moved = std::llround(double(*cut) - framesMs(EndGapFrames, fps));
    // At 25 fps a cut at 10000 gives 9920; a cue starting at 9950 keeps its end instead of being
    // turned inside out.
    return moved > startMs ? moved : endMs;
}

CueSpan snapCue(CueSpan cue, const std::vector<qint64>& cutsMs, double fps)
{
    cue.startMs = snapStart(cue.startMs, cutsMs, fps);
    cue.endMs = snapEnd(cue.endMs, cue.startMs, cutsMs, fps);
    return cue;
}

std::optional<double> magnet(double dragged, const std::vector<double>& candidates, double pixelsPerSecond,
                             double tolerancePixels)
{
    if (pixelsPerSecond <= 0.0 || tolerancePixels < 0.0)
        return std::nullopt;
    // 8 pixels at 100 pixels per second reach 0.08 s; a tolerance of zero still takes an exact
    // hit.
    return nearestWithin(dragged, candidates, tolerancePixels / pixelsPerSecond);
}

} // namespace ShotRules
