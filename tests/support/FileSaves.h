#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <sys/inotify.h>
#include <unistd.h>

// Counts the saves of one file from the kernel's notices on its folder: a
// save that replaces the file ends in a rename onto its name, one written in
// place in the closing of the file after writing. Notices queue as the
// writes happen, so counting after the action misses none.
class FileSaves {
public:
    explicit FileSaves(const QString& path)
        : name_(QFileInfo(path).fileName().toUtf8())
        , fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0 || inotify_add_watch(fd_, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                         IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
            qFatal("cannot watch the folder of %s", qPrintable(path));
    }
    ~FileSaves() { ::close(fd_); }
    FileSaves(const FileSaves&) = delete;
    FileSaves& operator=(const FileSaves&) = delete;

    // Saves since the last call.
    int count()
    {
        int saves = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name)
                    ++saves;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return saves;
    }

private:
    QByteArray name_;
    int fd_;
};
