/*
 * Repairs cue timing in one forward pass over a sorted list. FixTiming turns the frame figures
 * into milliseconds once, sorts by start, then lengthens each cue and fits its end to the next
 * start, and numbers the result last. Only ends are moved, so the next cue's start is already
 * final when a cue is fitted to it. Each step counts its changes in the shared report.
 */
#include "delivery/TimingFix.h"

#include <algorithm>

namespace {

// The rules in milliseconds at one frame rate; at 25 fps the defaults are 80, 480, 834 and 840.
struct Bounds {
    qint64 minGapMs;
    qint64 chainMs;
    qint64 minDurationMs;
    qint64 minWholeFramesMs;
};

void SortByStart(std::vector<Cue>& cues, TimingFixReport& report)
{
    std::vector<qsizetype> order(cues.size());
    for (qsizetype i = 0; i < qsizetype(order.size()); ++i)
        order[i] = i;
    // Indices are sorted instead of cues, so that each cue's old place can be compared with its
    // new one. Moving the last of three cues to the front counts 3, as all three change place.
    std::stable_sort(order.begin(), order.end(),
                     [&cues](qsizetype a, qsizetype b) { return cues[a].startMs < cues[b].startMs; });
    std::vector<Cue> sorted;
    sorted.reserve(cues.size());
    for (qsizetype i = 0; i < qsizetype(order.size()); ++i) {
        if (order[i] != i)
            ++report.reordered;
        sorted.push_back(std::move(cues[order[i]]));
    }
    cues = std::move(sorted);
}

// The end before the next cue: overlaps and gaps too small or small enough
// to chain all end the minimum gap before it.
void FitEndBeforeNext(Cue& cue, const Cue& next, const Bounds& bounds, TimingFixReport& report)
{
    if (cue.endMs < cue.startMs)
        return;
    const qint64 latestEnd = next.startMs - bounds.minGapMs;
    const qint64 gap = next.startMs - cue.endMs;
    // With a minimum of 80 and chaining at 480, a gap of 490 stays, while 480 is closed to 80.
    // Testing against the minimum as well catches short gaps even when the chaining figure is the
    // smaller one.
    if (gap == bounds.minGapMs || (gap > bounds.minGapMs && gap > bounds.chainMs))
        return;
    // Ending the cue here would leave it no duration, so it keeps its end and is only counted.
    if (latestEnd <= cue.startMs) {
        if (gap < bounds.minGapMs)
            ++report.leftTooClose;
        return;
    }
    if (gap < 0)
        ++report.overlapsResolved;
    else if (gap < bounds.minGapMs)
        ++report.gapsOpened;
    else
        ++report.gapsClosed;
    cue.endMs = latestEnd;
}

// A short cue is lengthened to whole frames: at 25 a second, 834 ms becomes 21 frames, 840 ms.
void Lengthen(Cue& cue, const Cue* next, const Bounds& bounds, TimingFixReport& report)
{
    if (cue.endMs < cue.startMs || cue.durationMs() >= bounds.minDurationMs)
        return;
    qint64 end = cue.startMs + bounds.minWholeFramesMs;
    // A cue from 0 to 500 with the next at 700 gets 620, not 840, at 25 fps. Where the cue already
    // ends later than this, the test below keeps the end from moving back; that is left to
    // FitEndBeforeNext.
    if (next)
        end = std::min(end, next->startMs - bounds.minGapMs);
    if (end > cue.endMs) {
        cue.endMs = end;
        ++report.cuesExtended;
    }
}

void Renumber(std::vector<Cue>& cues, TimingFixReport& report)
{
    for (qsizetype i = 0; i < qsizetype(cues.size()); ++i) {
        if (cues[i].number != i + 1)
            ++report.renumbered;
        cues[i].number = i + 1;
    }
}

}  // namespace

TimingRules TimingRulesOf(const RuleSet& rules)
{
    TimingRules timing;
    timing.minGapFrames = rules.minGapFrames.value_or(timing.minGapFrames);
    timing.chainFrames = rules.chainFrames.value_or(timing.chainFrames);
    timing.minDurationMs = rules.minDurationMs.value_or(timing.minDurationMs);
    return timing;
}

bool TimingFixReport::changedAnything() const
{
    // leftTooClose is not in the sum, as it counts cues whose end was left alone.
    return reordered + overlapsResolved + gapsOpened + gapsClosed + cuesExtended + renumbered > 0;
}

TimingFix FixTiming(std::vector<Cue> cues, const TimingRules& rules, double fps)
{
    TimingFix fix;
    const Bounds bounds{FramesAtLeastMs(rules.minGapFrames, fps), FramesAtMostMs(rules.chainFrames, fps),
                        rules.minDurationMs, WholeFramesAtLeastMs(rules.minDurationMs, fps)};
    SortByStart(cues, fix.report);
    for (qsizetype i = 0; i < qsizetype(cues.size()); ++i) {
        const Cue* next = i + 1 < qsizetype(cues.size()) ? &cues[i + 1] : nullptr;
        // Lengthened first, as the gap it leaves may be small enough to chain.
        Lengthen(cues[i], next, bounds, fix.report);
        if (next)
            FitEndBeforeNext(cues[i], *next, bounds, fix.report);
    }
    Renumber(cues, fix.report);
    fix.cues = std::move(cues);
    return fix;
}
