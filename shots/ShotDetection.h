#pragma once

#include "shots/SceneScoreReader.h"
#include "shots/ShotCache.h"
#include "shots/ShotStore.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

// What the detecting thread reports; called on that thread.
struct ShotEvents {
    std::function<void(double fromSeconds, double toSeconds)> regionUpdated;
    std::function<void(double fraction)> progressed;
    std::function<void(const QString& note)> noted;
    std::function<void(bool fromCache)> finished;
};

// One video's shot changes, found on the calling thread: from the cache when
// it holds them; otherwise the stretch around the focus first (whenever it
// moves), then the whole video front to back, which then goes to the cache.
class ShotDetection {
public:
    static constexpr double FocusRadiusSeconds = 10.0;
    // A scene score from here up starts a new shot: a dissolve or a fade
    // changes each picture far less, a cut between two dark scenes more.
    static constexpr double CutScore = 0.08;
    // Between pictures with others skipped between them, a score from here
    // up has the skipped ones decoded to tell where, if anywhere, it cut.
    static constexpr double CandidateScore = CutScore / 2;

    ShotDetection(QString path, const ShotCache& cache, ShotStore& store, const std::atomic<double>& focus,
                  ShotEvents events);

    void run(std::stop_token stop);

private:
    enum class ScanEnd { Reached, Yielded, StreamEnded, Failed };
    using ShouldYield = std::function<bool()>;

    void detect();
    // One stretch: the focus while it is not all examined, else the next gap
    // front to back until the focus moves. False when reading failed.
    bool scanNext(SceneScoreReader& reader);
    ScanEnd scan(SceneScoreReader& reader, double from, double to, const ShouldYield& shouldYield);
    bool moveTo(SceneScoreReader& reader, double from);
    // The pair at `from` and `to` compared, with the pictures skipped between
    // them decoded when they may hold a cut.
    void compare(double from, double to, double score);
    // Where the shots change in (from, to], every picture decoded.
    std::optional<std::vector<double>> cutsBetween(double from, double to);
    void notify(bool now);
    void report(const QString& note);

    QString path_;
    const ShotCache& cache_;
    ShotStore& store_;
    const std::atomic<double>& focus_;
    ShotEvents events_;
    std::stop_token stop_;
    // Where the reader stands: after the picture at this time, if anywhere.
    std::optional<double> position_;
    // Reads the stretches decoded in full, beside the front-to-back reader
    // so that neither loses its place.
    std::optional<SceneScoreReader> closeReader_;
    bool fromFileStart_ = false;
    double unreachableFocus_ = -1.0;
    double dirtyFrom_ = 0.0;
    double dirtyTo_ = 0.0;
    std::chrono::steady_clock::time_point lastNotice_;
};
