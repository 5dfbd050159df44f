#pragma once

#include "shots/ShotCache.h"
#include "shots/ShotStore.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Finds a video's shot changes on a thread of its own at low priority, or
// takes them from the cache. The GUI thread calls the methods and receives
// the signals; reads copy out under a short lock and never wait.
class ShotLoader : public QObject {
    Q_OBJECT

public:
    explicit ShotLoader(QObject* parent = nullptr, QString cacheFolder = ShotCache::defaultFolder());
    ~ShotLoader() override;

    // Stops the video before (if any) and forgets it; nothing is read until
    // start().
    void open(const QString& path);
    // Begins on the opened video; does nothing when already begun.
    void start();
    // Examine ±10 s around `seconds` before anything else.
    void focusOn(double seconds);

    // Sorted seconds of the first picture of each new shot found so far.
    std::vector<double> cuts() const;
    std::vector<double> cuts(double fromSeconds, double toSeconds) const;
    // 25 until the video says otherwise.
    double framesPerSecond() const;
    // True when every shot change in [from, to], clipped to the video, is known.
    bool isKnown(double fromSeconds, double toSeconds) const;
    double progress() const;
    bool isFinished() const { return finished_; }
    // True when the finished list came from the cache, with nothing decoded.
    bool cameFromCache() const { return fromCache_; }
    // Empty while all is well; otherwise why there are no shot changes
    // ("无视频画面", "无法读取画面：…").
    QString note() const { return note_; }

signals:
    void progressChanged(double fraction);
    void regionUpdated(double fromSeconds, double toSeconds);
    void noteChanged(const QString& note);
    void finished();

private:
    void stop();
    // Runs `report` on the GUI thread unless another video was opened since.
    template <typename Report>
    void post(unsigned generation, Report report);

    ShotCache cache_;
    QString path_;
    std::unique_ptr<ShotStore> store_ = std::make_unique<ShotStore>();
    std::atomic<double> focus_{-1.0};
    unsigned generation_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool fromCache_ = false;
    QString note_;
    // Last, so that the thread is gone before anything it uses.
    std::jthread worker_;
};
