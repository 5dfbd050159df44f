/*
 * Keeps one lock file at a time beside the open subtitle file, and reads the lock file of any path
 * to tell who made it. The lock and its path are set and cleared together.
 */
#include "document/SubtitleLock.h"

#include <QCoreApplication>
#include <QFileInfo>

QString SubtitleLock::LockPathFor(const QString& subtitlePath)
{
    // For "/v/a.srt" this gives "/v/.a.srt.cuemint-lock".
    const QFileInfo file(subtitlePath);
    return file.path() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".cuemint-lock");
}

SubtitleLock::Outcome SubtitleLock::take(const QString& subtitlePath)
{
    auto lock = std::make_unique<QLockFile>(LockPathFor(subtitlePath));
    // Hours of work keep a file open: only a dead holder makes a lock stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError ? Outcome::HeldElsewhere : Outcome::Unavailable;
    // The earlier lock goes only once the new one is held, so a failed attempt leaves it in place.
    release();
    lock_ = std::move(lock);
    path_ = subtitlePath;
    return Outcome::Taken;
}

void SubtitleLock::release()
{
    lock_.reset();
    path_.clear();
}

std::optional<QString> SubtitleLock::Holder(const QString& subtitlePath)
{
    QLockFile lock(LockPathFor(subtitlePath));
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return std::nullopt;
    // Both names go in with one call, so a "%2" inside the application name is not filled with the
    // host.
    return QCoreApplication::translate("SubtitleLock", "%1（主机 %2 上的进程 %3）")
        .arg(application.isEmpty() ? QStringLiteral("Cuemint") : application, host)
        .arg(pid);
}
