#include "document/ReplaceWrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace {

using Outcome = ReplaceResult::Outcome;

bool WriteAll(QFileDevice& file, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return file.flush();
}

QString WriteFailure(const QFileDevice& file)
{
    return file.error() != QFileDevice::NoError ? file.errorString()
                                                 : QCoreApplication::translate("SubtitleFile", "未能全部写入");
}

// Only root may give a file away; anyone may change its group to one of
// their own. Set after the owner, as changing it clears set-id bits.
bool TakeOwnerAndMode(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

ReplaceResult WriteAndReplace(const QString& path, const QByteArray& bytes, const struct stat* old)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {old ? Outcome::InPlaceNeeded : Outcome::Failed, file.errorString()};
    // Checked before the new file may replace the old one, as commit()
    // overlooks a failing flush; the reason is taken before cancelWriting()
    // puts its own ("canceled by application") in its place.
    if (!WriteAll(file, bytes)) {
        const QString reason = WriteFailure(file);
        file.cancelWriting();
        return {Outcome::Failed, reason};
    }
    if (old && !TakeOwnerAndMode(file.handle(), *old)) {
        file.cancelWriting();
        return {Outcome::InPlaceNeeded, {}};
    }
    if (file.commit())
        return {Outcome::Replaced, {}};
    // A sticky folder (mode 1777) lets only a file's owner replace it, though
    // anyone may write into it.
    if (old && file.error() == QFileDevice::RenameError && QFileInfo(path).isFile())
        return {Outcome::InPlaceNeeded, file.errorString()};
    return {Outcome::Failed, file.errorString()};
}
