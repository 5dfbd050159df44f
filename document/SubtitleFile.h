#pragma once

#include "document/SubtitleBackup.h"
#include "document/TextEncoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The subtitle file on disk: its name, its bytes and its backup.

struct SubtitlePaths {
    QString subtitlePath;   // VideoDir + VideoBaseName + ".srt"
    QString videoDir;       // up to and including the last path separator
    QString videoBaseName;  // file name without its final extension
};

SubtitlePaths SubtitlePathFor(const QString& videoPath);

// True when a regular file exists there, itself or through symbolic links;
// found without opening it.
bool SubtitleFileExists(const QString& path);

// Why what has that name cannot be used as the subtitle file: a folder, a
// pipe, a device, a socket, a link to nowhere, a file that cannot be read,
// one over 100 MB or one holding binary data. The whole message, naming the
// file; nothing when the name is free or holds a subtitle file. Such a thing
// is never read, moved aside nor written over by the functions here.
std::optional<QString> WhyNotSubtitleFile(const QString& path);

// Whole-file read; throws std::runtime_error naming the file and the reason,
// for the reasons above too.
QByteArray ReadSubtitleFile(const QString& path);

// Whole-file write that never leaves the file half written: a temporary file
// in the same folder, given the old file's owner, group and mode, renamed
// over it. Where the folder allows no new file or no replacing of this one,
// where the owner cannot be kept, or where the file has other hard links, it
// is written in place, its old bytes put back if that fails. A symbolic link
// stays a link: its target is written. Throws std::runtime_error naming the
// file and the reason (e.g. "No space left on device").
void WriteSubtitleFile(const QString& path, const QByteArray& bytes);
