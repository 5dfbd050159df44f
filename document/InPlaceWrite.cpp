#include "document/InPlaceWrite.h"

#include "document/FileKind.h"
#include "document/OldBytesCopy.h"
#include "document/PosixFile.h"
#include "document/SubtitleContent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Unchanged(int error)
{
    return QCoreApplication::translate("SubtitleFile", "%1（原文件未改变）").arg(ErrorText(error));
}

// Zeros past the end, where the file system cannot reserve room without
// writing: a full disk refuses them as it would the text.
int GrowByWriting(int fd, off_t oldSize, off_t newSize)
{
    const QByteArray zeros(64 * 1024, '\0');
    for (off_t at = oldSize; at < newSize; at += zeros.size()) {
        if (const int error = WriteAllAt(fd, QByteArrayView(zeros).first(std::min<off_t>(zeros.size(), newSize - at)), at))
            return error;
    }
    return 0;
}

int ReserveSpace(int fd, off_t oldSize, off_t newSize)
{
    if (newSize <= oldSize)
        return 0;
    int error = ::posix_fallocate(fd, 0, newSize);
    if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL)
        error = GrowByWriting(fd, oldSize, newSize);
    if (error != 0) {
        // The old bytes were never touched; only the length is put back.
        [[maybe_unused]] const int trimmed = ::ftruncate(fd, oldSize);
    }
    return error;
}

int WriteWhole(int fd, QByteArrayView bytes)
{
    if (const int error = WriteAllAt(fd, bytes, 0))
        return error;
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// Without O_CREAT: where protected_regular is set, a sticky folder refuses
// that for a file of another user even when the file exists. Non-blocking,
// so that whatever replaced the file since it was looked at cannot hold us.
UniqueFd OpenExisting(const QString& path)
{
    return UniqueFd(::open(EncodedPath(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

}  // namespace

std::optional<QString> WriteInPlace(const QString& path, const QByteArray& bytes)
{
    const UniqueFd fd = OpenExisting(path);
    struct stat facts {};
    if (!fd || ::fstat(fd.get(), &facts) != 0)
        return ErrorText(errno);
    if (const auto why = WhyNotRegularFile(KindOfMode(facts.st_mode)))
        return why;
    const auto old = ReadUpTo(fd.get(), MaxSubtitleFileSize + 1);
    if (!old)
        return ErrorText(errno);
    if (const auto why = WhyTooLargeForSubtitles(old->size()))
        return why;
    OldBytesCopy copy(QFileInfo(path).fileName(), *old);
    if (!copy.failure().isEmpty())
        return copy.failure();
    if (const int error = ReserveSpace(fd.get(), off_t(old->size()), off_t(bytes.size())))
        return Unchanged(error);
    const int error = WriteWhole(fd.get(), bytes);
    if (error == 0)
        return std::nullopt;
    if (WriteWhole(fd.get(), *old) == 0)
        return Unchanged(error);
    return QCoreApplication::translate("SubtitleFile", "%1；原文件的内容保存在“%2”")
        .arg(ErrorText(error), QDir::toNativeSeparators(copy.keep()));
}
