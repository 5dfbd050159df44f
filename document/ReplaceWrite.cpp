#include "document/ReplaceWrite.h"

#include "document/FileKind.h"
#include "document/PosixFile.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Outcome = ReplaceResult::Outcome;

// A new file beside `target`, named after it with six random letters; its
// name goes to `name`. In place of an old file it is readable by its owner
// alone until it takes the old one's mode; else its mode is the one a new
// file gets (0666 less the umask).
UniqueFd CreateBeside(const QByteArray& target, QByteArray& name, mode_t mode)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
        UniqueFd fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode));
        if (fd || errno != EEXIST)
            return fd;
    }
    return UniqueFd();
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

// POSIX calls on the name's own bytes, as a name need not be UTF-8.
ReplaceResult WriteAndReplace(const QString& path, const QByteArray& bytes, const struct stat* old)
{
    const QByteArray target = EncodedPath(path);
    QByteArray temporary;
    UniqueFd fd = CreateBeside(target, temporary, old ? 0600 : 0666);
    if (!fd)
        return {old ? Outcome::InPlaceNeeded : Outcome::Failed, ErrorText(errno)};
    auto removeTemporary = qScopeGuard([&temporary] { ::unlink(temporary.constData()); });
    if (const int error = WriteAllAt(fd.get(), bytes, 0))
        return {Outcome::Failed, ErrorText(error)};
    if (old && !TakeOwnerAndMode(fd.get(), *old))
        return {Outcome::InPlaceNeeded, {}};
    if (::fdatasync(fd.get()) != 0)
        return {Outcome::Failed, ErrorText(errno)};
    if (const int error = fd.close())
        return {Outcome::Failed, ErrorText(error)};
    if (::rename(temporary.constData(), target.constData()) == 0) {
        removeTemporary.dismiss();
        return {Outcome::Replaced, {}};
    }
    const int error = errno;
    // A sticky folder (mode 1777) lets only a file's owner replace it, though
    // anyone may write into it.
    if (old && KindOfFile(path) == FileKind::Regular)
        return {Outcome::InPlaceNeeded, ErrorText(error)};
    return {Outcome::Failed, ErrorText(error)};
}
