#include "shots/ShotDetection.h"

#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <thread>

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
// How long a lane with nothing to do waits before it asks again.
constexpr auto WhileTheOtherLaneWorks = std::chrono::milliseconds(5);

// Linux schedules each thread on its own; the decoder's threads, started
// later from this one, inherit its class. An idle thread runs only when
// nothing else wants the processor, so the player never waits for it.
void RunOnlyWhenIdle()
{
    const sched_param idle{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), Niceness);
}

} // namespace

struct ShotDetection::Lane {
    Lane(int index, std::stop_token stop, const QString& path, int decodingThreads)
        : index(index)
        , stop(stop)
        , decodingThreads(decodingThreads)
        , reader(path, [stop] { return stop.stop_requested(); }, decodingThreads)
    {
    }

    const int index;
    const std::stop_token stop;
    const int decodingThreads;
    SceneScoreReader reader;
    // Reads the stretches decoded in full, beside the front-to-back reader
    // so that neither loses its place.
    std::optional<SceneScoreReader> closeReader;
    // Where the reader stands: after the picture at this time, if anywhere.
    std::optional<double> position;
    bool fromFileStart = false;
    double dirtyFrom = 0.0;
    double dirtyTo = 0.0;
    std::chrono::steady_clock::time_point lastNotice;
};

ShotDetection::ShotDetection(QString path, const ShotCache& cache, ShotStore& store, const std::atomic<double>& focus,
                             DecodingReports reports)
    : path_(std::move(path))
    , cache_(cache)
    , store_(store)
    , focus_(focus)
    , reports_(std::move(reports))
{
}

void ShotDetection::run(std::stop_token stop)
{
    stop_ = stop;
    RunOnlyWhenIdle();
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
        reports_.progressed(1.0);
        reports_.finished();
        return;
    }
    // Two lanes of one decoding thread each when the video's length allows
    // splitting it; otherwise one lane decodes on two.
    std::optional<Lane> lane(std::in_place, 0, stop_, path_, 1);
    if (!lane->reader.problem().isEmpty()) {
        report(lane->reader.problem());
        return;
    }
    const double duration = lane->reader.durationSeconds();
    if (duration <= 0.0)
        lane.emplace(0, stop_, path_, 2);
    store_.reset(duration, lane->reader.framesPerSecond());
    plan_.emplace(store_, duration);
    std::jthread helper = startSecondLane(duration > 0.0);
    const std::stop_callback stopBoth(stop_, [&helper] { helper.request_stop(); });
    while (!stop_.stop_requested() && store_.firstGap(0.0)) {
        if (!scanNext(*lane)) {
            notify(*lane, true);
            report(lane->reader.problem().isEmpty()
                              ? QCoreApplication::translate("SceneScoreReader", "无法读取画面：无法跳转")
                              : lane->reader.problem());
            return;
        }
    }
    if (helper.joinable())
        helper.join();
    if (stop_.stop_requested())
        return;
    cache_.write(path_, {store_.cuts(), store_.framesPerSecond()});
    notify(*lane, true);
    reports_.finished();
}

std::jthread ShotDetection::startSecondLane(bool wanted)
{
    if (!wanted) {
        plan_->retire(1);
        return {};
    }
    return std::jthread([this](std::stop_token own) {
        RunOnlyWhenIdle();
        // What this lane leaves, the first one reads and reports on.
        try {
            Lane second(1, own, path_, 1);
            if (second.reader.problem().isEmpty())
                help(second);
        } catch (...) {
        }
        plan_->retire(1);
    });
}

void ShotDetection::help(Lane& lane)
{
    while (!lane.stop.stop_requested() && store_.firstGap(0.0)) {
        if (!scanNext(lane))
            return;
    }
}

bool ShotDetection::scanNext(Lane& lane)
{
    const double focus = focus_.load();
    const auto task = plan_->next(lane.index, focus);
    if (!task) {
        std::this_thread::sleep_for(WhileTheOtherLaneWorks);
        return true;
    }
    const ScanEnd end = scan(lane, task->from, [&] { return focus_.load() != focus; });
    const bool forFocus = task->focus >= 0.0;
    if (forFocus)
        notify(lane, true);
    const bool progressed = store_.firstGap(task->from) != task->from;
    // No seeking in this file, or nothing readable there: left to the
    // front-to-back scan.
    plan_->finished(lane.index, progressed || end == ScanEnd::Yielded);
    if (end == ScanEnd::Failed && (!forFocus || !lane.reader.problem().isEmpty()))
        return false;
    // Pictures that never get past this point (a damaged stretch, a file
    // whose timestamps stop): what lies beyond cannot be read. The second
    // lane leaves that verdict to the first.
    if (!forFocus && !progressed && end != ScanEnd::Yielded) {
        if (lane.index != 0)
            return false;
        store_.endAt(task->from);
    }
    return true;
}

bool ShotDetection::moveTo(Lane& lane, double from)
{
    if (lane.position && std::abs(*lane.position - from) <= Touching)
        return true;
    const double target = from - SeekRunUpSeconds;
    if (!lane.reader.seek(std::max(target, 0.0)))
        return false;
    lane.fromFileStart = target <= 0.0;
    lane.position.reset();
    return true;
}

ShotDetection::ScanEnd ShotDetection::scan(Lane& lane, double from, const ShouldYield& shouldYield)
{
    if (!moveTo(lane, from))
        return ScanEnd::Failed;
    while (!lane.position || *lane.position < plan_->end(lane.index)) {
        if (lane.stop.stop_requested() || shouldYield())
            return ScanEnd::Yielded;
        const auto frame = lane.reader.next();
        if (!frame) {
            if (!lane.reader.problem().isEmpty())
                return ScanEnd::Failed;
            if (lane.position || lane.fromFileStart)
                store_.endAt(lane.position.value_or(0.0));
            lane.position.reset();
            lane.fromFileStart = false;
            return ScanEnd::StreamEnded;
        }
        const double previous = lane.position.value_or(0.0);
        // At the file's start the pictures that get no score have nothing
        // before them to differ from.
        if (frame->seconds > previous && (frame->score || lane.fromFileStart)) {
            compare(lane, previous, frame->seconds, frame->score.value_or(0.0));
            lane.dirtyFrom = lane.dirtyFrom == lane.dirtyTo ? previous : std::min(lane.dirtyFrom, previous);
            lane.dirtyTo = std::max(lane.dirtyTo, frame->seconds);
        }
        if (frame->score)
            lane.fromFileStart = false;
        lane.position = std::max(previous, frame->seconds);
    }
    return ScanEnd::Reached;
}

void ShotDetection::compare(Lane& lane, double from, double to, double score)
{
    const bool adjacent = to - from < AdjacentFrames / store_.framesPerSecond();
    const std::vector<double> seen = score >= CutScore ? std::vector<double>{to} : std::vector<double>{};
    // Unreadable up close: the cut, if any, goes where it was seen.
    const std::vector<double> cuts
        = adjacent || score < CandidateScore ? seen : cutsBetween(lane, from, to).value_or(seen);
    double start = from;
    for (const double cut : cuts) {
        store_.examined(start, cut, true);
        start = cut;
    }
    if (start < to)
        store_.examined(start, to, false);
    notify(lane, !cuts.empty());
}

std::optional<std::vector<double>> ShotDetection::cutsBetween(Lane& lane, double from, double to)
{
    if (!lane.closeReader)
        lane.closeReader.emplace(path_, [stop = lane.stop] { return stop.stop_requested(); }, lane.decodingThreads);
    SceneScoreReader& close = *lane.closeReader;
    const double frame = 1.0 / store_.framesPerSecond();
    const double start = std::max(from - FullRunUpFrames * frame, 0.0);
    close.decodeInFull(start, to + frame / 2);
    if (!close.seek(start))
        return std::nullopt;
    std::vector<double> cuts;
    int inFull = 0;
    double previous = start;
    while (auto picture = close.next()) {
        if (lane.stop.stop_requested() || picture->seconds > to + Touching)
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

void ShotDetection::notify(Lane& lane, bool now)
{
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - lane.lastNotice < NoticeInterval)
        return;
    lane.lastNotice = time;
    if (lane.dirtyFrom != lane.dirtyTo)
        reports_.regionUpdated(lane.dirtyFrom, lane.dirtyTo);
    lane.dirtyFrom = lane.dirtyTo = 0.0;
    reports_.progressed(store_.examinedFraction());
}

void ShotDetection::report(const QString& note)
{
    if (!stop_.stop_requested())
        reports_.noted(note);
}
