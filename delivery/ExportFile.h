#pragma once

#include <QString>
#include <optional>

// An export written whole or not at all: a new file beside the target,
// renamed over it. What stands at the target and is no subtitle file (a
// folder, a video given the name) is left alone. Nothing when written, else
// why not.
std::optional<QString> WriteExportFile(const QString& path, const QString& text);
