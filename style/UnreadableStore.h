#pragma once

#include <QString>
#include <optional>

// A settings file that cannot be read (a folder, a FIFO, a device or
// anything else but a regular file, larger than 1 MB, no read access, not
// text, or not parsed as settings) is moved aside beside itself, so that the
// defaults take its place and nothing in it is written over. Gives the
// message to show the user; nothing when the file reads or is not there.
std::optional<QString> MoveUnreadableStoreAside();
