#pragma once

#include "style/StyleSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

// Settings files that are no plain settings: what each kind is called in the
// test tables, and how the test lays it where the store lies.
namespace NonRegularStore {
inline const QString Fifo = QStringLiteral("a FIFO");
inline const QString LinkToFifo = QStringLiteral("a link to a FIFO");
inline const QString LinkToZero = QStringLiteral("a link to /dev/zero");
inline const QString TooLarge = QStringLiteral("larger than 1 MB");
inline const QString LinkToStore = QStringLiteral("a link to a readable store");

inline const QByteArray ReadableContents = "[General]\nsrtFontName=Kept\n";

// Comment lines after a readable value, so that only the size is wrong.
inline QByteArray TooLargeContents()
{
    QByteArray contents = ReadableContents;
    while (contents.size() <= 1024 * 1024)
        contents += ";" + QByteArray(99, 'x') + "\n";
    return contents;
}

inline bool WriteFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

inline bool MakeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Lays a file of `kind` at the store path; links point into `aside`, a folder
// beside the store's.
inline bool Make(const QString& kind, const QString& aside)
{
    const QString store = StyleStore::StorePath();
    if (!QDir().mkpath(QFileInfo(store).path()) || !QDir().mkpath(aside))
        return false;
    if (kind == Fifo)
        return MakeFifo(store);
    if (kind == LinkToFifo)
        return MakeFifo(aside + QStringLiteral("/pipe")) && QFile::link(aside + QStringLiteral("/pipe"), store);
    if (kind == LinkToZero)
        return QFile::link(QStringLiteral("/dev/zero"), store);
    if (kind == TooLarge)
        return WriteFile(store, TooLargeContents());
    if (kind == LinkToStore)
        return WriteFile(aside + QStringLiteral("/real.ini"), ReadableContents)
            && QFile::link(aside + QStringLiteral("/real.ini"), store);
    return false;
}

// Runs `work` on its own thread. Should it still be blocked reading a FIFO at
// `path` after the deadline, writers that open and close the FIFO give each
// of its reads an end of file, so that the test fails instead of hanging.
inline bool FinishesInTime(const std::function<void()>& work, const QString& path)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        done.get();
        return true;
    }
    do {
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    } while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
    return false;
}
} // namespace NonRegularStore
