#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file name is bytes; Qt reads it as UTF-8, which cannot say every name.
// Here a name's bytes that are not UTF-8 are held as lone surrogates
// U+DC80…U+DCFF, one for each byte, so the name leads back to its own file.
// Names that are UTF-8 read as Qt reads them.

QString DecodedPath(QByteArrayView bytes);

// The bytes of a path made by DecodedPath, or of any other text as UTF-8.
QByteArray EncodedPath(const QString& path);

// The path for a person to read: the system's separators, and a
// replacement character for each byte that is not UTF-8.
QString ShownPath(const QString& path);

// The path made absolute from the working folder and cleaned of "." and
// "..", by string alone: Qt's own way round would lose the odd bytes.
QString AbsolutePath(const QString& path);

// The path with its file name's last extension (if any) replaced by `extension`.
QString WithExtension(const QString& path, const QString& extension);

// Both name one file: the same absolute path, or the same file on disk.
bool IsSameFile(const QString& a, const QString& b);
