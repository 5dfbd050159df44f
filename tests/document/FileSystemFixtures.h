#pragma once

#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Real file systems and real users for the tests of the subtitle file: most
// need root, and skip without it.

// A file system of a few pages, mounted while it lives.
class TinyDisk {
public:
    explicit TinyDisk(int kilobytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        mounted_ = folder_.isValid()
                   && ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                              MS_NOSUID | MS_NODEV, options.constData())
                          == 0;
    }
    ~TinyDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool isMounted() const { return mounted_; }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

inline struct stat StatOf(const QString& path)
{
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0)
        facts.st_mode = 0;
    return facts;
}

inline bool GiveTo(const QString& path, uid_t user, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), user, user) == 0 && ::chmod(name.constData(), mode) == 0;
}

// What `action` threw when run by another user (in a child process, as root
// may replace any file), with a cache folder of that user's own; nothing when
// this process cannot become that user.
template <typename Action>
std::optional<QString> ErrorOfUser(uid_t user, Action action)
{
    const QTemporaryDir cache;
    if (!GiveTo(cache.path(), user, 0700))
        return std::nullopt;
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe to a child");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const QByteArray error = ErrorOf(action).toUtf8();
        ::_exit(::write(channel[1], error.constData(), error.size()) == error.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray error;
    char chunk[512];
    for (ssize_t size; (size = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        error.append(chunk, size);
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return QStringLiteral("the child process ended abnormally");
    if (WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0 ? QString::fromUtf8(error) : QStringLiteral("no answer from the child");
}

// A temporary cache folder for the old bytes an in-place write keeps.
class TemporaryCache {
public:
    TemporaryCache() { qputenv("XDG_CACHE_HOME", QFile::encodeName(folder_.path())); }
    ~TemporaryCache() { qunsetenv("XDG_CACHE_HOME"); }

    // The copies still kept, anywhere below the cache folder.
    QStringList keptCopies() const
    {
        QStringList copies;
        for (QDirIterator it(folder_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            copies += it.next();
        return copies;
    }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};
