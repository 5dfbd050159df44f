#include "document/DiskStamp.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace {

struct Status {
    qint64 size;
    qint64 modifiedNs;
};

std::optional<Status> StatusOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Status{status.st_size, qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

QByteArray HashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::optional<QByteArray> HashOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

}  // namespace

DiskStamp DiskStamp::Of(const QString& path, const QByteArray& bytes)
{
    DiskStamp stamp;
    const std::optional<Status> status = StatusOf(path);
    stamp.seen_ = Seen{status ? status->size : -1, status ? status->modifiedNs : -1, HashOf(bytes)};
    return stamp;
}

bool DiskStamp::matches(const QString& path) const
{
    const std::optional<Status> status = StatusOf(path);
    if (!status)
        return true;
    if (!seen_)
        return false;
    if (status->size == seen_->size && status->modifiedNs == seen_->modifiedNs)
        return true;
    return HashOfFile(path) == seen_->hash;
}
