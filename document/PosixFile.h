#pragma once

#include "document/FilePath.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>
#include <sys/types.h>

// Thin helpers over POSIX file calls, for the writes whose every step must be
// checked. An `int` result is 0 on success, else the errno of the failing call.

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes it now: 0, or the errno of a close that failed (some file
    // systems report a failed write only there).
    int close();

private:
    int fd_ = -1;
};

// The system's own words for an errno, e.g. "No space left on device".
QString ErrorText(int error);

// A write cut short (full disk, size limit) says why only on the next try.
int WriteAllAt(int fd, QByteArrayView bytes, off_t offset);

// Asks for large pages behind a buffer of several megabytes about to be
// written: filling it then faults once every 2 MB instead of every 4 kB.
void AdviseLargePages(void* data, qsizetype size);

// Up to `limit` bytes from the start; nothing when reading fails (errno is set).
std::optional<QByteArray> ReadUpTo(int fd, qint64 limit);

// A file that did not exist, holding `bytes` on disk when this returns 0;
// nothing is left behind when it fails.
int CreateNewFile(const QString& path, QByteArrayView bytes, mode_t mode);
