/*
 * Carries out reads and writes of whole files over raw descriptors, repeating calls that were
 * interrupted or cut short and handing errors back as errno values. CreateNewFile joins the
 * pieces: UniqueFd owns the descriptor, WriteAllAt fills the file and fsync must succeed before 0
 * is returned.
 */
#include "document/PosixFile.h"


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int UniqueFd::close()
{
    // Cleared before the call, so the destructor does not close the same number again, even when
    // this close fails.
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0 ? 0 : errno;
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int WriteAllAt(int fd, QByteArrayView bytes, off_t offset)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), size_t(bytes.size()), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // No progress without an errno would repeat forever, so it is reported as a full disk.
        if (written == 0)
            return ENOSPC;
        bytes = bytes.sliced(written);
        offset += written;
    }
    return 0;
}

void AdviseLargePages(void* data, qsizetype size)
{
    constexpr quintptr Large = 2 * 1024 * 1024;
    // Inward to 2 MB bounds: a buffer from 3 MB to 9 MB is advised from 4 MB to 8 MB. A small one
    // may leave nothing.
    const auto begin = (quintptr(data) + Large - 1) & ~(Large - 1);
    const auto end = (quintptr(data) + quintptr(size)) & ~(Large - 1);
    // Only a hint: without large pages the buffer is filled as before.
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Read straight into room for the whole file, as its size says: growing by
// chunks copies a long file over and over.
std::optional<QByteArray> ReadUpTo(int fd, qint64 limit)
{
    constexpr qint64 Chunk = 64 * 1024;
    struct stat facts {};
    // The extra byte leaves room for the read that finds the end: a 100-byte file gets 101, so the
    // buffer need not grow.
    const qint64 expected = ::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) ? facts.st_size + 1 : Chunk;
    QByteArray bytes(std::clamp<qint64>(expected, 0, limit), Qt::Uninitialized);
    AdviseLargePages(bytes.data(), bytes.size());
    qint64 size = 0;
    while (size < limit) {
        if (size == bytes.size())
            bytes.resize(std::min(limit, std::max(size * 2, Chunk)));
        // Moves the descriptor's own offset, so it must stand at the file's start on entry; pwrite
        // in WriteAllAt leaves that offset alone.
        const ssize_t got = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        size += got;
    }
    bytes.truncate(size);
    return bytes;
}

int CreateNewFile(const QString& path, QByteArrayView bytes, mode_t mode)
{
    const QByteArray name = EncodedPath(path);
    const UniqueFd fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!fd)
        return errno;
    int error = WriteAllAt(fd.get(), bytes, 0);
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(name.constData());
    return error;
}
