/*
 * Sets an existing subtitle file aside under a free backup name, first by renaming it and, if that
 * fails, by writing a copy. Both ways look for a free name, then try to claim it, and look again
 * when the claim reports EEXIST because the name was taken in between. No state is kept between
 * calls: the folder's entries alone tell which names are used.
 */
#include "document/SubtitleBackup.h"

#include "document/PosixFile.h"
#include "document/SubtitleContent.h"
#include "document/SubtitleFileCheck.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int MaxBackups = 10000;

// Any entry counts, a folder or a link to nowhere too: none is replaced.
bool NameTaken(const QString& path)
{
    struct stat facts {};
    // An error other than ENOENT, such as a folder that may not be searched, counts as taken, so
    // an unclear answer never yields a free name.
    return ::lstat(EncodedPath(path).constData(), &facts) == 0 || errno != ENOENT;
}

// 0, EEXIST when the name was taken meanwhile, or why the rename failed.
int RenameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = EncodedPath(from);
    const QByteArray target = EncodedPath(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system knows no such rename: a check just before must do.
    if (NameTaken(to))
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

BackupResult Move(const QString& path)
{
    for (int tries = 0; tries < MaxBackups; ++tries) {
        const QString backup = NextBackupPath(path);
        if (backup.isEmpty())
            return {BackupOutcome::Failed, {}, ErrorText(EEXIST)};
        // EEXIST here is a lost race: the next round's search finds that name taken and moves on.
        // Other errors would only repeat, so they end the loop.
        const int error = RenameWithoutReplacing(path, backup);
        if (error == 0)
            return {BackupOutcome::Moved, backup, {}};
        if (error != EEXIST)
            return {BackupOutcome::Failed, {}, ErrorText(error)};
    }
    return {BackupOutcome::Failed, {}, ErrorText(EEXIST)};
}

BackupResult Copy(const QString& path)
{
    const OpenedSubtitleFile file = OpenSubtitleFile(path);
    if (!file.fd)
        return {BackupOutcome::Failed, {}, file.refusal};
    struct stat facts {};
    const auto bytes = ReadUpTo(file.fd.get(), MaxSubtitleFileSize + 1);
    // The test stops at the first call that fails, so errno still belongs to that call.
    if (!bytes || ::fstat(file.fd.get(), &facts) != 0)
        return {BackupOutcome::Failed, {}, ErrorText(errno)};
    for (int tries = 0; tries < MaxBackups; ++tries) {
        const QString backup = NextBackupPath(path);
        const int error = backup.isEmpty() ? EEXIST : CreateNewFile(backup, *bytes, facts.st_mode & 0777);
        if (error == 0)
            return {BackupOutcome::Copied, backup, {}};
        // An empty name also carries EEXIST but means that no name is left, so it must end the
        // loop instead of searching again.
        if (error != EEXIST || backup.isEmpty())
            return {BackupOutcome::Failed, {}, ErrorText(error)};
    }
    return {BackupOutcome::Failed, {}, ErrorText(EEXIST)};
}

}  // namespace

QString NextBackupPath(const QString& subtitlePath)
{
    for (int n = 0; n < MaxBackups; ++n) {
        // The names run from ".bak" (n = 0) over ".1.bak" to ".9999.bak".
        const QString backup = n == 0 ? subtitlePath + QStringLiteral(".bak")
                                      : subtitlePath + u'.' + QString::number(n) + QStringLiteral(".bak");
        if (!NameTaken(backup))
            return backup;
    }
    return {};
}

BackupResult BackUpSubtitleFile(const QString& path)
{
    if (!NameTaken(path))
        return {BackupOutcome::Nothing, {}, {}};
    if (const auto why = ReasonNotSubtitleFile(path))
        return {BackupOutcome::Failed, {}, *why};
    const BackupResult moved = Move(path);
    if (moved.outcome == BackupOutcome::Moved)
        return moved;
    // The original stays where it is whatever the copy does.
    const BackupResult copied = Copy(path);
    // When both ways fail, the caller gets the rename's reason, not the copy's.
    return copied.outcome == BackupOutcome::Copied ? copied : moved;
}
