#include "shots/ShotDetection.h"

#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <thread>
#include <utility>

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
// Decoded in full before a stretch, so that its first pictures are weighed
// against as many before them as any other.
constexpr double FullRunUpFrames = CutJudge::RecentPairs + 1.5;
// The longest stretch of pairs that may hold cuts read up close at once.
constexpr double LongestCloseReading = 2.0;
// Pairs that may hold cuts this close are read up close together.
constexpr double CandidatesApart = 0.5;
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

struct ShotDetection::Candidates {
    double from;
    // The last pair that may hold a cut ends here; those after it, to
    // `tail`, wait to be read up close with the next one.
    double to;
    double tail;
    std::vector<double> seen;
};

struct ShotDetection::Stretch {
    double from;
    double to;
};

struct ShotDetection::Lane {
    Lane(int index, std::stop_token stop, const QString& path, int decodingThreads)
        : index(index)
        , stop(stop)
        , decodingThreads(decodingThreads)
        , reader(path, [stop] { return stop.stop_requested(); }, decodingThreads)
        , judge(reader.framesPerSecond())
    {
    }

    const int index;
    const std::stop_token stop;
    const int decodingThreads;
    SceneScoreReader reader;
    // Weighs the pictures the reader gives, where they follow each other.
    CutJudge judge;
    // Pairs compared while a cut the judge saw waits for the pictures
    // after it; recorded once it is settled.
    std::optional<Stretch> held;
    // Reads the stretches decoded in full, beside the front-to-back reader
    // so that neither loses its place.
    std::optional<SceneScoreReader> closeReader;
    // Pairs just compared that may hold cuts, with where the scene scores
    // alone would put them; read up close once the stretch ends.
    std::optional<Candidates> candidates;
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
    lane.judge = CutJudge(lane.reader.framesPerSecond());
    return true;
}

ShotDetection::ScanEnd ShotDetection::scan(Lane& lane, double from, const ShouldYield& shouldYield)
{
    const ScanEnd end = scanPictures(lane, from, shouldYield);
    settleCandidates(lane);
    settleHeld(lane, end == ScanEnd::StreamEnded);
    return end;
}

ShotDetection::ScanEnd ShotDetection::scanPictures(Lane& lane, double from, const ShouldYield& shouldYield)
{
    if (!moveTo(lane, from))
        return ScanEnd::Failed;
    while (!lane.position || *lane.position < plan_->end(lane.index)) {
        if (lane.stop.stop_requested() || shouldYield())
            return ScanEnd::Yielded;
        auto frame = lane.reader.next();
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
        const bool later = !lane.position || frame->seconds > previous;
        const auto verdict = later ? lane.judge.add(frame->seconds, std::move(frame->picture)) : CutJudge::Verdict::Unsure;
        // At the file's start the pictures that get no score have nothing
        // before them to differ from.
        if (frame->seconds > previous && (frame->score || lane.fromFileStart))
            compare(lane, previous, frame->seconds, frame->score.value_or(0.0), verdict);
        if (frame->score)
            lane.fromFileStart = false;
        lane.position = std::max(previous, frame->seconds);
    }
    return ScanEnd::Reached;
}

void ShotDetection::compare(Lane& lane, double from, double to, double score, CutJudge::Verdict verdict)
{
    const bool adjacent = to - from < AdjacentFrames / store_.framesPerSecond();
    auto& candidates = lane.candidates;
    if (score >= CandidateScore && (!adjacent || verdict == CutJudge::Verdict::Unsure)) {
        // Pairs close together that may hold cuts are read up close at
        // once: each reading costs a seek and the pictures around it.
        if (candidates && (std::abs(candidates->tail - from) > Touching || to - candidates->from > LongestCloseReading))
            settleCandidates(lane);
        if (!candidates)
            candidates.emplace(Candidates{from, to, to, {}});
        candidates->to = candidates->tail = to;
        if (score >= CutScore)
            candidates->seen.push_back(to);
        hold(lane, from, to);
        return;
    }
    if (candidates && !lane.held && !lane.judge.undecided() && std::abs(candidates->tail - from) <= Touching
        && to - candidates->to <= CandidatesApart) {
        candidates->tail = to;
        return;
    }
    settleCandidates(lane);
    if (!lane.held && !lane.judge.undecided()) {
        record(lane, from, to, {});
        return;
    }
    hold(lane, from, to);
    if (!lane.judge.undecided())
        settleHeld(lane, false);
}

void ShotDetection::hold(Lane& lane, double from, double to)
{
    if (lane.held)
        lane.held->to = to;
    else if (lane.judge.undecided())
        lane.held.emplace(Stretch{from, to});
}

void ShotDetection::settleHeld(Lane& lane, bool streamEnded)
{
    if (!lane.held)
        return;
    const Stretch held = *std::exchange(lane.held, std::nullopt);
    std::vector<double> cuts = lane.judge.takeCuts();
    if (lane.judge.undecided()) {
        // What would settle the waiting cut lies beyond what this scan reads.
        std::optional<std::vector<double>> close;
        if (!streamEnded)
            close = cutsBetween(lane, held.from, held.to);
        lane.judge.finish();
        const std::vector<double> waiting = lane.judge.takeCuts();
        cuts.insert(cuts.end(), waiting.begin(), waiting.end());
        if (close)
            cuts = *close;
        lane.judge = CutJudge(lane.reader.framesPerSecond());
    }
    record(lane, held.from, held.to, cuts);
}

void ShotDetection::settleCandidates(Lane& lane)
{
    if (!lane.candidates)
        return;
    const Candidates candidates = *std::exchange(lane.candidates, std::nullopt);
    // Unreadable up close: the cuts, if any, go where they were seen.
    record(lane, candidates.from, candidates.to,
           cutsBetween(lane, candidates.from, candidates.to).value_or(candidates.seen));
    if (candidates.tail > candidates.to)
        record(lane, candidates.to, candidates.tail, {});
}

void ShotDetection::record(Lane& lane, double from, double to, const std::vector<double>& cuts)
{
    double start = from;
    for (const double cut : cuts) {
        store_.examined(start, cut, true);
        start = cut;
    }
    if (start < to)
        store_.examined(start, to, false);
    lane.dirtyFrom = lane.dirtyFrom == lane.dirtyTo ? from : std::min(lane.dirtyFrom, from);
    lane.dirtyTo = std::max(lane.dirtyTo, to);
    notify(lane, !cuts.empty());
}

std::optional<std::vector<double>> ShotDetection::cutsBetween(Lane& lane, double from, double to)
{
    if (!lane.closeReader)
        lane.closeReader.emplace(path_, [stop = lane.stop] { return stop.stop_requested(); }, lane.decodingThreads);
    SceneScoreReader& close = *lane.closeReader;
    const double frame = 1.0 / store_.framesPerSecond();
    const double start = std::max(from - FullRunUpFrames * frame, 0.0);
    // A cut at the stretch's end is settled by the pictures after it.
    const double settled = to + CutJudge::FlashFrames * frame;
    close.decodeInFull(start, settled + frame / 2);
    if (!close.seek(start))
        return std::nullopt;
    CutJudge judge(store_.framesPerSecond());
    std::optional<double> previous;
    bool reached = false;
    while (auto picture = close.next()) {
        if (lane.stop.stop_requested())
            return std::nullopt;
        if (picture->seconds < start - Touching)
            continue;
        // Every picture of the stretch follows the one before it.
        if (picture->seconds > from + Touching && (!previous || picture->seconds - *previous >= AdjacentFrames * frame))
            return std::nullopt;
        previous = picture->seconds;
        judge.add(*previous, std::move(picture->picture));
        reached = *previous >= to - Touching;
        if (reached && (!judge.undecided() || *previous >= settled - Touching))
            break;
    }
    if (!reached)
        return std::nullopt;
    judge.finish();
    std::vector<double> cuts = judge.takeCuts();
    std::erase_if(cuts, [&](double cut) { return cut <= from + Touching || cut > to + Touching; });
    return cuts;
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
