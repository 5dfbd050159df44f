#pragma once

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

// The encoding a file was read in, so that it is written back the same way.
enum class TextEncoding { Utf8, Utf8WithBom, Gb18030, Latin1 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// UTF-8 when valid (a leading BOM remembered), else GB18030 when the bytes
// round-trip through it, else Latin-1, which maps every byte.
DecodedText DecodeSubtitleBytes(const QByteArray& bytes);

// The text in the given encoding; where that encoding cannot hold every
// character, UTF-8 instead, and `encoding` is changed to say so.
QByteArray EncodeSubtitleText(const QString& text, TextEncoding& encoding);

// Whole-file read; throws std::runtime_error naming the file and the reason.
QByteArray ReadSubtitleFile(const QString& path);

// Whole-file write that never leaves the file half written: a temporary file
// in the same folder renamed over it, a direct write only where the folder
// allows no new file. Throws std::runtime_error naming the file and reason.
void WriteSubtitleFile(const QString& path, const QByteArray& bytes);

enum class BackupOutcome {
    Moved,     // the file is now at path + ".bak"
    Copied,    // the rename failed; a copy is at path + ".bak"
    Failed,    // neither worked: the file must not be written over
};

// Replaces an older backup by the file at `path`.
BackupOutcome BackUpSubtitleFile(const QString& path);
