#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the subtitle file on disk was when this program last read or wrote
// it, so that a save can tell whether someone else has written it since.
class DiskStamp {
public:
    // Nothing is known yet: any file found at the path is someone else's.
    DiskStamp() = default;

    // The file holds `bytes`, just read or written.
    static DiskStamp Of(const QString& path, const QByteArray& bytes);
    // No file at the path (none yet, or just moved to its backup).
    static DiskStamp Absent() { return {}; }

    // True while the file at `path` is still ours: unchanged, or gone (no
    // one's work lies there). Size and time decide at once; where they
    // differ (a touch, a copy of the same bytes) the content decides.
    bool matches(const QString& path) const;

private:
    // The bytes of a file of a usual size are kept, not hashed: a save comes
    // with every keystroke and must not read them again; they are compared
    // only when size or time differ. A large file's are kept as their hash,
    // made where they were (the background save's thread), or the document
    // would be held twice over.
    struct Seen {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        QByteArray bytes;
        std::optional<std::size_t> hash;
        qsizetype hashedSize = 0;
    };
    std::optional<Seen> seen_;
};
