#pragma once

#include "media/DecodingReports.h"
#include "shots/CutJudge.h"
#include "shots/ScanPlan.h"
#include "shots/SceneScoreReader.h"
#include "shots/ShotCache.h"
#include "shots/ShotStore.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

// One video's shot changes, found on the calling thread and one more: from
// the cache when it holds them; otherwise the stretch around the focus first
// (whenever it moves), then the whole video front to back, which then goes
// to the cache. Each thread decodes its own stretches (ScanPlan says which).
class ShotDetection {
public:
    static constexpr double FocusRadiusSeconds = ScanPlan::FocusRadiusSeconds;
    // A scene score from here up starts a new shot where the pictures
    // around it cannot be decoded to weigh it against them.
    static constexpr double CutScore = 0.08;
    // A score from here up has the pictures around it decoded in full to
    // tell where, if anywhere, it cut.
    static constexpr double CandidateScore = CutScore / 2;

    ShotDetection(QString path, const ShotCache& cache, ShotStore& store, const std::atomic<double>& focus,
                  DecodingReports reports);

    void run(std::stop_token stop);

private:
    enum class ScanEnd { Reached, Yielded, StreamEnded, Failed };
    using ShouldYield = std::function<bool()>;
    struct Candidates;
    struct Stretch;
    struct Lane;

    void detect();
    // The second lane on a thread of its own, when `wanted`; else it is retired.
    std::jthread startSecondLane(bool wanted);
    // The second lane's work until everything is examined, it is stopped or
    // it cannot read; it reports nothing of its own.
    void help(Lane& lane);
    // False when reading failed or nothing could be read.
    bool scanNext(Lane& lane);
    ScanEnd scan(Lane& lane, double from, const ShouldYield& shouldYield);
    ScanEnd scanPictures(Lane& lane, double from, const ShouldYield& shouldYield);
    bool moveTo(Lane& lane, double from);
    // The pair at `from` and `to` compared: recorded; or, when it may hold a
    // cut the judge cannot tell, kept with the candidates before it to be
    // read up close; or held while a cut waits for the pictures after it.
    void compare(Lane& lane, double from, double to, double score, CutJudge::Verdict verdict);
    void settleCandidates(Lane& lane);
    void hold(Lane& lane, double from, double to);
    // What was held recorded with the cuts settled in it; those still
    // waiting are read up close, unless nothing follows them.
    void settleHeld(Lane& lane, bool streamEnded);
    void record(Lane& lane, double from, double to, const std::vector<double>& cuts);
    // Where the shots change in (from, to], every picture decoded, with
    // those just before and after it to weigh them against.
    std::optional<std::vector<double>> cutsBetween(Lane& lane, double from, double to);
    void notify(Lane& lane, bool now);
    void report(const QString& note);

    QString path_;
    const ShotCache& cache_;
    ShotStore& store_;
    const std::atomic<double>& focus_;
    DecodingReports reports_;
    std::stop_token stop_;
    std::optional<ScanPlan> plan_;
};
