/*
 * Keeps the list of rule problems in step with the cue reader, one check at a time. A new reading
 * or recheck() leads to start(), which hands the last result to checkFrom() on another thread;
 * finished() takes the new one back and either starts over or publishes it. Lookups answer from
 * problems_ and shown_, replaced together, so during a check they still describe the previous
 * reading.
 */
#include "capture/CueProblems.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

bool ByCue(const CueProblem& problem, qsizetype cue)
{
    return problem.cue < cue;
}

} // namespace

CueProblems::CueProblems(const CueReader& reader, std::function<RuleSet()> rules, std::function<double()> fps,
                         QObject* parent)
    : QObject(parent)
    , reader_(reader)
    , rules_(std::move(rules))
    , fps_(std::move(fps))
{
    connect(&reader_, &CueReader::cuesRead, this, &CueProblems::recheck);
    connect(&watcher_, &QFutureWatcher<Checked>::finished, this, &CueProblems::finished);
}

// The span points into problems_, so it holds only until finished() publishes the next result.
std::span<const CueProblem> CueProblems::problemsOf(qsizetype cueIndex) const
{
    const auto first = std::lower_bound(problems_.begin(), problems_.end(), cueIndex, ByCue);
    const auto last = std::lower_bound(first, problems_.end(), cueIndex + 1, ByCue);
    return {first, last};
}

std::optional<qsizetype> CueProblems::cueAt(qsizetype position) const
{
    // With time lines at 0, 40 and 90, position 40 finds the entry 90 and gives cue 1.
    const auto after = std::upper_bound(shown_->timeLineBegins.begin(), shown_->timeLineBegins.end(), position);
    if (after == shown_->timeLineBegins.begin())
        return std::nullopt;
    return qsizetype(after - shown_->timeLineBegins.begin()) - 1;
}

void CueProblems::recheck()
{
    wanted_ = true;
    if (!checking_)
        start();
}

void CueProblems::start()
{
    wanted_ = false;
    checking_ = true;
    // rules_ and fps_ are called before the thread starts, so the check works on fixed values.
    // last_ is moved away until finished() refills it, so two checks must not overlap.
    watcher_.setFuture(QtConcurrent::run(&CueProblems::checkFrom, std::move(last_), reader_.latest(), rules_(), fps_()));
}

void CueProblems::finished()
{
    checking_ = false;
    last_ = watcher_.future().takeResult();
    // The outdated result stays in last_ as the base of the next check.
    if (wanted_) {
        start();
        return;
    }
    problems_ = last_.problems;
    shown_ = last_.read;
    emit changed();
}

// The cues alike at the front and at the back keep their problems, those at
// the back under their new indexes; the cues between and the first one after
// them (its gap to the one before may be new) are checked again.
CueProblems::Checked CueProblems::checkFrom(Checked last, std::shared_ptr<const CueSnapshot> read, const RuleSet& rules,
                                            double fps)
{
    const std::vector<SrtCue>& cues = read->cues;
    const bool sameRules = last.read && last.rules == rules && last.fps == fps;
    const qsizetype oldCount = sameRules ? qsizetype(last.read->cues.size()) : 0;
    const qsizetype newCount = qsizetype(cues.size());
    qsizetype front = 0;
    while (front < std::min(oldCount, newCount) && last.read->cues[front] == cues[front])
        ++front;
    qsizetype back = 0;
    // Stopping at the front keeps a cue from counting at both ends when neighbours are alike.
    while (back < std::min(oldCount, newCount) - front
           && last.read->cues[oldCount - 1 - back] == cues[newCount - 1 - back])
        ++back;

    Checked checked;
    checked.rules = rules;
    checked.fps = fps;
    const auto oldProblems = sameRules ? std::span<const CueProblem>(last.problems) : std::span<const CueProblem>();
    const auto keptFront = std::lower_bound(oldProblems.begin(), oldProblems.end(), front, ByCue);
    checked.problems.assign(oldProblems.begin(), keptFront);
    const qsizetype lastChecked = newCount - back;
    for (const CueProblem& problem : CheckCues(cues, rules, fps, front, lastChecked))
        checked.problems.push_back(problem);
    const qsizetype shift = newCount - oldCount;
    // If cue 4 of 0 to 9 goes, front is 4, back 5, lastChecked 4 and shift -1: keeping starts at
    // old cue 6, which becomes 5.
    for (auto kept = std::lower_bound(keptFront, oldProblems.end(), lastChecked - shift + 1, ByCue);
         kept != oldProblems.end(); ++kept) {
        CueProblem moved = *kept;
        moved.cue += shift;
        checked.problems.push_back(moved);
    }
    checked.read = std::move(read);
    return checked;
}
