#pragma once

#include "media/BackgroundLoader.h"
#include "shots/ShotCache.h"
#include "shots/ShotStore.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

// Finds a video's shot changes on a thread of its own at low priority, or
// takes them from the cache. Reads copy out under a short lock and never
// wait. Its note says why there are no shot changes ("无视频画面",
// "无法读取画面：…").
class ShotLoader : public BackgroundLoader {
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
    // True when the finished list came from the cache, with nothing decoded.
    bool cameFromCache() const { return isFinished() && store_->cameFromCache(); }

private:
    void completing() override;

    ShotCache cache_;
    QString path_;
    std::unique_ptr<ShotStore> store_ = std::make_unique<ShotStore>();
    std::atomic<double> focus_{-1.0};
    bool started_ = false;
};
