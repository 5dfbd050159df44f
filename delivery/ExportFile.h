#pragma once

#include <QString>
#include <optional>

// An export written whole or not at all, as a subtitle file is saved: a new
// file beside the target, renamed over it, keeping the old one's mode and
// owner (and a symbolic link a link). A read-only file, and what is no
// subtitle file (a folder, a video given the name), is left alone. Nothing
// when written, else why not.
std::optional<QString> WriteExportFile(const QString& path, const QString& text);
