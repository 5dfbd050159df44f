#include "shots/ShotDetection.h"

#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <limits>
#include <new>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Start this far before a stretch, so that the two pictures that get no
// score after a seek lie before it.
constexpr double SeekRunUpSeconds = 1.0;
constexpr auto NoticeInterval = std::chrono::milliseconds(100);
// Where idle scheduling is refused: below the player and the GUI.
constexpr int Niceness = 19;
constexpr double Touching = 1e-4;
// Pictures closer than this many frame times follow each other.
constexpr double AdjacentFrames = 1.5;
// Decoded in full before a stretch, so that its first picture's score
// rests on whole pictures only.
constexpr double FullRunUpFrames = 2.5;

} // namespace

ShotDetection::ShotDetection(QString path, const ShotCache& cache, ShotStore& store, const std::atomic<double>& focus,
                             ShotEvents events)
    : path_(std::move(path))
    , cache_(cache)
    , store_(store)
    , focus_(focus)
    , events_(std::move(events))
{
}

void ShotDetection::run(std::stop_token stop)
{
    stop_ = stop;
    // Linux schedules each thread on its own; the decoder's threads, started
    // later from this one, inherit its class. An idle thread runs only when
    // nothing else wants the processor, so the player never waits for it.
    const sched_param idle{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), Niceness);
    // Nothing may leave the thread: it would end the program.
    try {
        detect();
    } catch (const std::bad_alloc&) {
        report(QCoreApplication::translate("SceneScoreReader", "无法读取画面：内存不足"));
    } catch (const std::exception& failure) {
        report(QCoreApplication::translate("SceneScoreReader", "无法读取画面：%1").arg(QString::fromUtf8(failure.what())));
    }
}

void ShotDetection::detect()
{
    if (auto cached = cache_.read(path_)) {
        store_.fill(std::move(cached->cuts), cached->framesPerSecond);
        events_.progressed(1.0);
        events_.finished(true);
        return;
    }
    SceneScoreReader reader(path_, [stop = stop_] { return stop.stop_requested(); });
    if (!reader.problem().isEmpty()) {
        report(reader.problem());
        return;
    }
    store_.reset(reader.durationSeconds(), reader.framesPerSecond());
    while (!stop_.stop_requested() && store_.firstGap(0.0)) {
        if (!scanNext(reader)) {
            report(reader.problem().isEmpty() ? QCoreApplication::translate("SceneScoreReader", "无法读取画面：无法跳转")
                                              : reader.problem());
            return;
        }
    }
    if (stop_.stop_requested())
        return;
    cache_.write(path_, {store_.cuts(), store_.framesPerSecond()});
    notify(true);
    events_.finished(false);
}

bool ShotDetection::scanNext(SceneScoreReader& reader)
{
    const double focus = focus_.load();
    const auto focusMoved = [&] { return focus_.load() != focus; };
    if (focus >= 0.0 && focus != unreachableFocus_
        && !store_.isExamined(focus - FocusRadiusSeconds, focus + FocusRadiusSeconds)) {
        const double from = store_.firstGap(focus - FocusRadiusSeconds).value_or(focus);
        const ScanEnd end = scan(reader, from, focus + FocusRadiusSeconds, focusMoved);
        notify(true);
        if (end == ScanEnd::Failed && !reader.problem().isEmpty())
            return false;
        // No seeking in this file, or nothing readable there: left to the
        // front-to-back scan.
        if (end != ScanEnd::Yielded && store_.firstGap(from) == from)
            unreachableFocus_ = focus;
        return true;
    }
    const auto gap = store_.firstGap(0.0);
    const double to = store_.nextExamined(*gap).value_or(std::numeric_limits<double>::infinity());
    const ScanEnd end = scan(reader, *gap, to, focusMoved);
    if (end == ScanEnd::Failed)
        return false;
    // Pictures that never get past this point (a damaged stretch, a file
    // whose timestamps stop): what lies beyond cannot be read.
    if (end != ScanEnd::Yielded && store_.firstGap(0.0) == gap)
        store_.endAt(*gap);
    return true;
}

bool ShotDetection::moveTo(SceneScoreReader& reader, double from)
{
    if (position_ && std::abs(*position_ - from) <= Touching)
        return true;
    const double target = from - SeekRunUpSeconds;
    if (!reader.seek(std::max(target, 0.0)))
        return false;
    fromFileStart_ = target <= 0.0;
    position_.reset();
    return true;
}

ShotDetection::ScanEnd ShotDetection::scan(SceneScoreReader& reader, double from, double to,
                                           const ShouldYield& shouldYield)
{
    if (!moveTo(reader, from))
        return ScanEnd::Failed;
    while (!position_ || *position_ < to) {
        if (stop_.stop_requested() || shouldYield())
            return ScanEnd::Yielded;
        const auto frame = reader.next();
        if (!frame) {
            if (!reader.problem().isEmpty())
                return ScanEnd::Failed;
            if (position_ || fromFileStart_)
                store_.endAt(position_.value_or(0.0));
            position_.reset();
            fromFileStart_ = false;
            return ScanEnd::StreamEnded;
        }
        const double previous = position_.value_or(0.0);
        // At the file's start the pictures that get no score have nothing
        // before them to differ from.
        if (frame->seconds > previous && (frame->score || fromFileStart_)) {
            compare(previous, frame->seconds, frame->score.value_or(0.0));
            dirtyFrom_ = dirtyFrom_ == dirtyTo_ ? previous : std::min(dirtyFrom_, previous);
            dirtyTo_ = std::max(dirtyTo_, frame->seconds);
        }
        if (frame->score)
            fromFileStart_ = false;
        position_ = std::max(previous, frame->seconds);
    }
    return ScanEnd::Reached;
}

void ShotDetection::compare(double from, double to, double score)
{
    const bool adjacent = to - from < AdjacentFrames / store_.framesPerSecond();
    const std::vector<double> seen = score >= CutScore ? std::vector<double>{to} : std::vector<double>{};
    // Unreadable up close: the cut, if any, goes where it was seen.
    const std::vector<double> cuts
        = adjacent || score < CandidateScore ? seen : cutsBetween(from, to).value_or(seen);
    double start = from;
    for (const double cut : cuts) {
        store_.examined(start, cut, true);
        start = cut;
    }
    if (start < to)
        store_.examined(start, to, false);
    notify(!cuts.empty());
}

std::optional<std::vector<double>> ShotDetection::cutsBetween(double from, double to)
{
    if (!closeReader_)
        closeReader_.emplace(path_, [stop = stop_] { return stop.stop_requested(); });
    const double frame = 1.0 / store_.framesPerSecond();
    const double start = std::max(from - FullRunUpFrames * frame, 0.0);
    closeReader_->decodeInFull(start, to + frame / 2);
    if (!closeReader_->seek(start))
        return std::nullopt;
    std::vector<double> cuts;
    int inFull = 0;
    double previous = start;
    while (auto picture = closeReader_->next()) {
        if (stop_.stop_requested() || picture->seconds > to + Touching)
            break;
        if (picture->seconds < start - Touching)
            continue;
        ++inFull;
        if (picture->seconds > from + Touching) {
            if (inFull < 3 || !picture->score || picture->seconds - previous >= AdjacentFrames * frame)
                return std::nullopt;
            if (*picture->score >= CutScore)
                cuts.push_back(picture->seconds);
        }
        previous = picture->seconds;
        if (picture->seconds >= to - Touching)
            return cuts;
    }
    return std::nullopt;
}

void ShotDetection::notify(bool now)
{
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - lastNotice_ < NoticeInterval)
        return;
    lastNotice_ = time;
    if (dirtyFrom_ != dirtyTo_)
        events_.regionUpdated(dirtyFrom_, dirtyTo_);
    dirtyFrom_ = dirtyTo_ = 0.0;
    events_.progressed(store_.examinedFraction());
}

void ShotDetection::report(const QString& note)
{
    if (stop_.stop_requested())
        return;
    notify(true);
    events_.noted(note);
}
