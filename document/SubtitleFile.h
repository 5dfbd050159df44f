#pragma once

#include "document/TextEncoding.h"

#include <QByteArray>
#include <QString>

// The subtitle file on disk: its name, its bytes and its backup.

struct SubtitlePaths {
    QString subtitlePath;   // VideoDir + VideoBaseName + ".srt"
    QString videoDir;       // up to and including the last path separator
    QString videoBaseName;  // file name without its final extension
};

SubtitlePaths SubtitlePathFor(const QString& videoPath);

// True when a file (not a folder) of that name exists.
bool SubtitleFileExists(const QString& path);

// Whole-file read; throws std::runtime_error naming the file and the reason.
QByteArray ReadSubtitleFile(const QString& path);

// Whole-file write that never leaves the file half written: a temporary file
// in the same folder renamed over it, a direct write only where the folder
// allows no new file or no replacing of this one. Throws std::runtime_error
// naming the file and the reason (e.g. "No space left on device").
void WriteSubtitleFile(const QString& path, const QByteArray& bytes);

enum class BackupOutcome {
    Moved,     // the file is now at path + ".bak"
    Copied,    // the rename failed; a copy is at path + ".bak"
    Failed,    // neither worked: the file must not be written over
};

// Replaces an older backup by the file at `path`.
BackupOutcome BackUpSubtitleFile(const QString& path);
