#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writing a file's new content over its old one, for when no new file can
// take its place. The room is reserved first, and the old content is kept in
// the cache folder until the new one is on disk, so a failure puts the old
// bytes back. Nothing on success; else why, saying where the old content is
// when it could not be put back.
std::optional<QString> WriteInPlace(const QString& path, const QByteArray& bytes);
