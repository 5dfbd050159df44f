#include "shots/ScanPlan.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Touching = 1e-4;
// Shorter than this, a stretch is not worth another lane's seek and run-up.
constexpr double SmallestFocusHalf = 2.0;
constexpr double SmallestFarHalf = 15.0;

} // namespace

ScanPlan::ScanPlan(const ShotStore& store, double durationSeconds)
    : store_(store)
    , duration_(durationSeconds)
{
}

bool ScanPlan::focusWanted(double focus) const
{
    return focus >= 0.0 && focus != unreachableFocus_
           && !store_.isExamined(focus - FocusRadiusSeconds, focus + FocusRadiusSeconds);
}

std::optional<ScanTask> ScanPlan::next(int lane, double focus)
{
    std::scoped_lock lock(mutex_);
    tasks_[lane].reset();
    if (focusWanted(focus))
        return tasks_[lane] = focusTask(lane, focus);
    return tasks_[lane] = frontToBackTask(lane);
}

// The window is split once per focus; a lane done with its half waits for
// the other's, so that nothing else comes before the window.
std::optional<ScanTask> ScanPlan::focusTask(int lane, double focus)
{
    if (plannedFocus_ != focus) {
        plannedFocus_ = focus;
        const double from = store_.firstGap(focus - FocusRadiusSeconds).value_or(focus);
        const double to = focus + FocusRadiusSeconds;
        const bool shared = !retired_[1] && to - from >= 2 * SmallestFocusHalf;
        const double middle = shared ? (from + to) / 2 : to;
        halves_[0] = ScanTask{from, middle, focus};
        halves_[1] = shared ? std::optional<ScanTask>(ScanTask{middle, to, focus}) : std::nullopt;
        halfTaken_[0] = halfTaken_[1] = false;
    }
    // A retired lane's half goes to the other, from where it was left.
    const bool alone = retired_[1 - lane];
    for (int each = 0; each < Lanes; ++each) {
        if ((alone || each == lane) && halves_[each] && !halfTaken_[each]) {
            halfTaken_[each] = true;
            ScanTask half = *halves_[each];
            half.from = store_.firstGap(half.from).value_or(half.to);
            if (half.from < half.to)
                return half;
        }
    }
    // Both halves are over and the window still has a gap: no lane reaches it.
    const int other = 1 - lane;
    const bool otherHalfLeft = !alone && halves_[other] && !halfTaken_[other];
    if (otherHalfLeft || (tasks_[other] && tasks_[other]->focus == focus))
        return std::nullopt;
    unreachableFocus_ = focus;
    return frontToBackTask(lane);
}

// The first gap no other lane has taken, up to where the next examined or
// taken stretch begins.
std::optional<ScanTask> ScanPlan::frontToBackTask(int lane)
{
    const int other = 1 - lane;
    const std::optional<ScanTask>& taken = tasks_[other];
    std::optional<double> gap = store_.firstGap(0.0);
    if (gap && taken && *gap >= taken->from - Touching && *gap < taken->to)
        gap = std::isfinite(taken->to) ? store_.firstGap(taken->to) : std::nullopt;
    if (!gap)
        return taken ? farHalfOf(other) : std::nullopt;
    double to = store_.nextExamined(*gap).value_or(std::numeric_limits<double>::infinity());
    if (taken && taken->from > *gap + Touching)
        to = std::min(to, taken->from);
    return ScanTask{*gap, to, -1.0};
}

std::optional<ScanTask> ScanPlan::farHalfOf(int other)
{
    ScanTask& taken = *tasks_[other];
    if (taken.focus >= 0.0)
        return std::nullopt;
    const double reached = store_.firstGap(taken.from).value_or(taken.to);
    const double to = std::isfinite(taken.to) ? taken.to : duration_;
    if (to - reached < 2 * SmallestFarHalf)
        return std::nullopt;
    const double middle = (reached + to) / 2;
    const ScanTask far{middle, taken.to, -1.0};
    taken.to = middle;
    return far;
}

double ScanPlan::end(int lane) const
{
    std::scoped_lock lock(mutex_);
    return tasks_[lane] ? tasks_[lane]->to : 0.0;
}

void ScanPlan::finished(int lane, bool progressed)
{
    std::scoped_lock lock(mutex_);
    if (tasks_[lane] && tasks_[lane]->focus >= 0.0 && !progressed)
        unreachableFocus_ = tasks_[lane]->focus;
    tasks_[lane].reset();
}

void ScanPlan::retire(int lane)
{
    std::scoped_lock lock(mutex_);
    retired_[lane] = true;
    tasks_[lane].reset();
    halfTaken_[lane] = false;
}

bool ScanPlan::retired(int lane) const
{
    std::scoped_lock lock(mutex_);
    return retired_[lane];
}
