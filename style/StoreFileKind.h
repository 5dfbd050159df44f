#pragma once

#include <QString>
#include <optional>

// Settings are read only from a regular file, or a link to one, of at most
// 1 MB: a FIFO would block its reader for ever, a device never ends, and no
// settings file comes near that size.
inline constexpr qint64 LargestStoreFile = 1024 * 1024;

// Why the file at `path` must never be opened for reading, judged without
// opening it; nothing when it may be read or is not there.
std::optional<QString> StoreFileRefusal(const QString& path);
// The same for a file already opened, without blocking, as `descriptor`.
std::optional<QString> OpenStoreFileRefusal(int descriptor);
