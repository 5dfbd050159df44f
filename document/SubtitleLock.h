#pragma once

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

// Held while a subtitle file is open here, so that a second Cuemint opening
// the same file learns who has it. The lock is a hidden file beside the
// subtitle file; one left by a program that died is taken over.
class SubtitleLock {
public:
    enum class Outcome {
        Taken,
        HeldElsewhere,   // another live program holds it
        Unavailable,     // no lock can be made here (a read-only folder)
    };

    static QString LockPathFor(const QString& subtitlePath);

    // Tries once, without waiting.
    Outcome take(const QString& subtitlePath);
    void release();
    bool holds(const QString& subtitlePath) const { return lock_ && path_ == subtitlePath; }

    // Who holds the lock on `subtitlePath`, in words; nothing when no one does.
    static std::optional<QString> Holder(const QString& subtitlePath);

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
};
