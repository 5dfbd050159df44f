#pragma once

#include "media/FrameRate.h"

#include <QString>

#include <optional>
#include <vector>

// What detection found in one video.
struct ShotList {
    std::vector<double> cuts;
    double framesPerSecond = UnknownFrameRate;
};

// Shot lists kept between runs, one file per video in the user's cache
// folder, named after the video's path, size and modification time, so that
// a video changed since is simply not found. An entry that cannot be read
// back whole counts as absent.
class ShotCache {
public:
    explicit ShotCache(QString folder = defaultFolder());
    static QString defaultFolder();

    std::optional<ShotList> read(const QString& videoPath) const;
    // False when the entry could not be written; the old one, if any, stays.
    bool write(const QString& videoPath, const ShotList& shots) const;
    // Where the entry for this video is kept as it is now; empty when the
    // video cannot be found.
    QString entryPath(const QString& videoPath) const;

private:
    QString folder_;
};
