#pragma once

#include "document/PosixFile.h"

#include <QString>

#include <optional>

// Opening a subtitle file to read without waiting on a pipe or acting on a
// device, and refusing what cannot be one.

struct OpenedSubtitleFile {
    UniqueFd fd;
    QString refusal;  // why not, when `fd` is not open
};

OpenedSubtitleFile OpenSubtitleFile(const QString& path);

// Why the thing at `path` is no subtitle file to read, move aside or write
// over, judged by its kind, size and first bytes; nothing when the name is
// free or holds a subtitle file.
std::optional<QString> ReasonNotSubtitleFile(const QString& path);
