#pragma once

#include <QByteArrayView>
#include <QString>

// A file's old content kept in the user's cache folder while the file is
// written in place, so that not even a crash in the middle loses it. The copy
// is removed when it goes out of scope, unless kept.
class OldBytesCopy {
public:
    // Check failure() before relying on the copy.
    OldBytesCopy(const QString& fileName, QByteArrayView bytes);
    ~OldBytesCopy();
    OldBytesCopy(const OldBytesCopy&) = delete;
    OldBytesCopy& operator=(const OldBytesCopy&) = delete;

    const QString& failure() const { return failure_; }
    // Leaves the copy for the user; its path.
    QString keep();

private:
    QString path_;
    QString failure_;
};
