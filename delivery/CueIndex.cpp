/*
 * Builds the index over a document's cues and answers lookups by position, time, number or cue.
 * Indexed lays down the cues, rules and time order, and the IndexCues overloads then add the
 * problems. The binary searches lean on three orders: cues by time line, timeOrder by start,
 * problems by cue. Changing the cues or problems without rebuilding the index can break them.
 */
#include "delivery/CueIndex.h"

#include <algorithm>
#include <numeric>

namespace {

bool ByCue(const CueProblem& problem, qsizetype cue)
{
    return problem.cue < cue;
}

void OrderByTime(CueIndex& index)
{
    const std::vector<Cue>& cues = index.cues;
    index.timeOrder.resize(cues.size());
    std::iota(index.timeOrder.begin(), index.timeOrder.end(), 0);
    // The indexes begin as 0, 1, 2 and so on, and a stable sort leaves cues with equal starts in
    // that order.
    std::stable_sort(index.timeOrder.begin(), index.timeOrder.end(),
                     [&cues](qsizetype a, qsizetype b) { return cues[a].startMs < cues[b].startMs; });
    index.longestMs = 0;
    for (const Cue& cue : cues)
        index.longestMs = std::max(index.longestMs, cue.durationMs());
}

CueIndex Indexed(std::vector<Cue> cues, const RuleSet& rules, double fps)
{
    CueIndex index;
    index.cues = std::move(cues);
    index.rules = rules;
    index.fps = fps;
    OrderByTime(index);
    return index;
}

}  // namespace

std::span<const CueProblem> CueIndex::problemsOf(qsizetype cue) const
{
    // For cue 4 the span runs from the first problem with cue >= 4 to the first with cue >= 5, and
    // is empty when there is none. It points into `problems` and must not outlive it.
    const auto first = std::lower_bound(problems.begin(), problems.end(), cue, ByCue);
    const auto last = std::lower_bound(first, problems.end(), cue + 1, ByCue);
    return {first, last};
}

std::optional<qsizetype> CueIndex::cueAt(qsizetype position) const
{
    const auto after = std::upper_bound(cues.begin(), cues.end(), position,
                                        [](qsizetype at, const Cue& cue) { return at < cue.timeLine.begin; });
    // Ahead of the first time line no cue holds the position. A later cue's number line still
    // counts for the cue above it.
    if (after == cues.begin())
        return std::nullopt;
    return qsizetype(after - cues.begin()) - 1;
}

// No cue that starts before fromMs - longestMs can still show at fromMs.
std::vector<qsizetype> CueIndex::cuesShowingWithin(qint64 fromMs, qint64 toMs) const
{
    const auto startsBefore = [this](qsizetype cue, qint64 time) { return cues[cue].startMs < time; };
    // With longestMs 4000 and fromMs 10000 the walk begins at cues starting at 6000; those already
    // over by 10000 are dropped in the loop.
    auto first = std::lower_bound(timeOrder.begin(), timeOrder.end(), fromMs - longestMs, startsBefore);
    std::vector<qsizetype> showing;
    for (auto at = first; at != timeOrder.end() && cues[*at].startMs <= toMs; ++at)
        if (cues[*at].endMs >= fromMs)
            showing.push_back(*at);
    std::sort(showing.begin(), showing.end());
    return showing;
}

std::optional<qsizetype> CueIndex::cueNumbered(qint64 number, std::optional<qsizetype> after) const
{
    const qsizetype count = qsizetype(cues.size());
    const qsizetype first = after ? *after + 1 : 0;
    for (qsizetype step = 0; step < count; ++step) {
        // With 5 cues and `after` 2 the order is 3, 4, 0, 1, 2: `after` comes last and is found
        // again when no other cue has the number.
        const qsizetype cue = (first + step) % count;
        if (cues[size_t(cue)].number == number)
            return cue;
    }
    return std::nullopt;
}

// A cue is gone at its end: at that moment the next one shows.
std::optional<qsizetype> CueIndex::cueShowingOrNext(qint64 ms) const
{
    // cuesShowingWithin() also counts a cue that ends exactly at `ms`, hence the stricter test on
    // its end.
    for (const qsizetype cue : cuesShowingWithin(ms, ms))
        if (cues[size_t(cue)].endMs > ms)
            return cue;
    const auto after = std::upper_bound(timeOrder.begin(), timeOrder.end(), ms,
                                        [this](qint64 time, qsizetype cue) { return time < cues[size_t(cue)].startMs; });
    if (after == timeOrder.end())
        return std::nullopt;
    return *after;
}

CueIndex IndexCues(std::vector<Cue> cues, const RuleSet& rules, double fps)
{
    CueIndex index = Indexed(std::move(cues), rules, fps);
    index.problems = CheckCues(index.cues, rules, fps);
    return index;
}

CueIndex IndexCues(std::vector<Cue> cues, const RuleSet& rules, double fps, const CueIndex& last)
{
    // Problems depend on the rules and the frame rate, so none can be kept when either differs.
    if (last.rules != rules || last.fps != fps)
        return IndexCues(std::move(cues), rules, fps);
    CueIndex index = Indexed(std::move(cues), rules, fps);
    const std::vector<Cue>& now = index.cues;
    const qsizetype oldCount = qsizetype(last.cues.size());
    const qsizetype newCount = qsizetype(now.size());
    qsizetype front = 0;
    while (front < std::min(oldCount, newCount) && last.cues[front].sameContent(now[front]))
        ++front;
    qsizetype back = 0;
    // Taking off `front` keeps a cue from being counted at both ends: from A A to A A A, front is
    // 2 and back stays 0.
    while (back < std::min(oldCount, newCount) - front
           && last.cues[oldCount - 1 - back].sameContent(now[newCount - 1 - back]))
        ++back;

    const std::span<const CueProblem> old(last.problems);
    const auto keptFront = std::lower_bound(old.begin(), old.end(), front, ByCue);
    index.problems.assign(old.begin(), keptFront);
    const qsizetype lastChecked = newCount - back;
    for (const CueProblem& problem : CheckCues(now, rules, fps, front, lastChecked))
        index.problems.push_back(problem);
    const qsizetype shift = newCount - oldCount;
    // One cue inserted at index 4 of 10 gives front 4, back 6, lastChecked 5 and shift 1. Old
    // problems are kept from cue 5 on and move to 6, as old cue 4, now 5, has just been checked
    // again.
    for (auto kept = std::lower_bound(keptFront, old.end(), lastChecked - shift + 1, ByCue); kept != old.end(); ++kept) {
        CueProblem moved = *kept;
        moved.cue += shift;
        index.problems.push_back(moved);
    }
    return index;
}

CueIndex IndexText(QStringView text, const RuleSet& rules, double fps)
{
    return IndexCues(ReadCues(text), rules, fps);
}
