#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Writing a new file beside the old one and renaming it over, so that the
// name always holds a whole file, old or new. The new file gets the old one's
// owner, group and mode.

struct ReplaceResult {
    enum class Outcome {
        Replaced,
        InPlaceNeeded,  // the folder takes no new file, refuses the rename, or the owner cannot be kept
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    QString failure;
};

// `old` is the file now at `path`, or nothing for a new file.
ReplaceResult WriteAndReplace(const QString& path, const QByteArray& bytes, const struct stat* old);
