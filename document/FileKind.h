#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// What a name stands for, through any symbolic links, found without opening
// it: opening a FIFO for reading waits for a writer, and opening a device may
// act on it.

enum class FileKind { Missing, Regular, Folder, Fifo, Device, Socket, DanglingLink, Unreachable };

FileKind KindOfFile(const QString& path);
FileKind KindOfMode(mode_t mode);

// Why a subtitle file cannot be of that kind; nothing for a regular file.
std::optional<QString> WhyNotRegularFile(FileKind kind);
