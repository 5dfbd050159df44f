/*
 * Remembers a file's size, modification time and content, and later tells whether the path still
 * holds the same. The check runs from cheap to costly: one stat first, then the content only when
 * size or time differ, compared byte for byte or, for a large file, by length and hash.
 */
#include "document/DiskStamp.h"

#include "document/PosixFile.h"
#include "document/SubtitleContent.h"

#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct Status {
    qint64 size;
    qint64 modifiedNs;
    bool regular;
};

std::optional<Status> StatusOf(const QString& path)
{
    struct stat status {};
    if (::stat(EncodedPath(path).constData(), &status) != 0)
        return std::nullopt;
    return Status{status.st_size, qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec, S_ISREG(status.st_mode)};
}

std::optional<QByteArray> ContentOf(const QString& path)
{
    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO has taken the file's place
    // since the stat.
    const UniqueFd fd(::open(EncodedPath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    // One byte past the largest subtitle file tells a larger one apart.
    return ReadUpTo(fd.get(), MaxSubtitleFileSize + 1);
}

constexpr qsizetype HashedFrom = 1024 * 1024;

std::size_t HashOf(const QByteArray& bytes)
{
    return qHash(QByteArrayView(bytes), 0);
}

}  // namespace

DiskStamp DiskStamp::Of(const QString& path, const QByteArray& bytes)
{
    DiskStamp stamp;
    const std::optional<Status> status = StatusOf(path);
    // When the stat fails, -1 stands for size and time. No file has that size, so matches() goes
    // on to compare the content.
    stamp.seen_ = Seen{status ? status->size : -1, status ? status->modifiedNs : -1, {}, {}, bytes.size()};
    if (bytes.size() >= HashedFrom)
        stamp.seen_->hash = HashOf(bytes);
    else
        stamp.seen_->bytes = bytes;
    return stamp;
}

bool DiskStamp::matches(const QString& path) const
{
    const std::optional<Status> status = StatusOf(path);
    if (!status)
        return true;
    // Nothing but a regular file is read: a pipe put there would block.
    if (!seen_ || !status->regular)
        return false;
    if (status->size == seen_->size && status->modifiedNs == seen_->modifiedNs)
        return true;
    const std::optional<QByteArray> content = ContentOf(path);
    if (!content)
        return false;
    if (!seen_->hash)
        return *content == seen_->bytes;
    return content->size() == seen_->hashedSize && HashOf(*content) == *seen_->hash;
}
