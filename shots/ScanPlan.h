#pragma once

#include "shots/ShotStore.h"

#include <limits>
#include <mutex>
#include <optional>

// A stretch of the video that one lane examines.
struct ScanTask {
    double from = 0.0;
    // Another lane may pull it in: read it through ScanPlan::end().
    double to = std::numeric_limits<double>::infinity();
    // The focus it serves; below 0 for the front-to-back scan.
    double focus = -1.0;
};

// Which stretch each of two scanning lanes examines next, so that they never
// decode the same pictures: their halves of the focus window while it is not
// all examined, else the gaps front to back, each lane on its own, and once
// one lane has nothing left, the far half of what the other still has.
// Decoding one picture on two threads costs a third more processor time
// than two pictures on a thread each. Thread-safe.
class ScanPlan {
public:
    static constexpr int Lanes = 2;
    static constexpr double FocusRadiusSeconds = 10.0;

    // `durationSeconds` 0 when the video does not say: the second lane then
    // only shares the focus window.
    ScanPlan(const ShotStore& store, double durationSeconds);

    // What `lane` examines next; nothing when it has to wait for the other.
    std::optional<ScanTask> next(int lane, double focus);
    // Where the lane's task ends now.
    double end(int lane) const;
    // The lane's task is over. A focus task that examined nothing makes
    // that focus one no lane can reach.
    void finished(int lane, bool progressed);
    // The lane reads no more; whatever it would have taken is left to the other.
    void retire(int lane);
    bool retired(int lane) const;

private:
    std::optional<ScanTask> focusTask(int lane, double focus);
    std::optional<ScanTask> frontToBackTask(int lane);
    std::optional<ScanTask> farHalfOf(int other);
    bool focusWanted(double focus) const;

    mutable std::mutex mutex_;
    const ShotStore& store_;
    const double duration_;
    std::optional<ScanTask> tasks_[Lanes];
    bool retired_[Lanes] = {};
    // The focus whose window is split into halves[], and which lane took its half.
    double plannedFocus_ = -1.0;
    std::optional<ScanTask> halves_[Lanes];
    bool halfTaken_[Lanes] = {};
    double unreachableFocus_ = -1.0;
};
