#include "style/StoreFileKind.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

namespace {

std::optional<QString> RefusalOf(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return QCoreApplication::translate("UnreadableStore", "它是一个文件夹");
    if (!S_ISREG(status.st_mode))
        return QCoreApplication::translate("UnreadableStore", "它不是普通文件");
    if (status.st_size > LargestStoreFile)
        return QCoreApplication::translate("UnreadableStore", "它大于 1 MB，不可能是设置文件");
    return std::nullopt;
}

} // namespace

std::optional<QString> StoreFileRefusal(const QString& path)
{
    struct stat status {};
    // stat, not lstat: a link is judged by what it leads to. A path that
    // cannot be looked at is left to the reader, which fails without blocking.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return RefusalOf(status);
}

std::optional<QString> OpenStoreFileRefusal(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return QCoreApplication::translate("UnreadableStore", "它不是普通文件");
    return RefusalOf(status);
}
