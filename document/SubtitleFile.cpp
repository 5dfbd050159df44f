#include "document/SubtitleFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace {

bool IsPathSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\' || c == u':';
#else
    return c == u'/';  // ':' and '\' are ordinary file-name characters here
#endif
}

[[noreturn]] void Fail(const char* action, const QString& path, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Cannot %1 subtitle file \"%2\": %3.")
                                 .arg(QLatin1String(action), QDir::toNativeSeparators(path), reason)
                                 .toStdString());
}

// Decided from the permission bits, not from access(): root may write
// anywhere, yet a file or folder the user marked read-only must stay so
// (as the read-only attribute does on Windows).
bool HasWriteBit(const QFileInfo& info)
{
    return info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

// A write cut short (full disk, size limit) says why only on the next try.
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
                                                 : QStringLiteral("not all of it could be written");
}

// Without O_CREAT (ExistingOnly): where protected_regular is set, a sticky
// folder refuses it for a file of another user even when the file exists.
void WriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly))
        Fail("save", path, file.errorString());
    if (!WriteAll(file, bytes))
        Fail("save", path, WriteFailure(file));
}

void WriteAndReplace(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        Fail("save", path, file.errorString());
    // Checked before the new file may replace the old one, as commit()
    // overlooks a failing flush; the reason is taken before cancelWriting()
    // puts its own ("canceled by application") in its place.
    if (!WriteAll(file, bytes)) {
        const QString reason = WriteFailure(file);
        file.cancelWriting();
        Fail("save", path, reason);
    }
    if (file.commit())
        return;
    // A sticky folder (mode 1777) lets only a file's owner replace it, though
    // anyone may write into it.
    if (file.error() == QFileDevice::RenameError && QFileInfo(path).isFile()) {
        WriteInPlace(path, bytes);
        return;
    }
    Fail("save", path, file.errorString());
}

}  // namespace

SubtitlePaths SubtitlePathFor(const QString& videoPath)
{
    auto separator = videoPath.size() - 1;
    while (separator >= 0 && !IsPathSeparator(videoPath[separator]))
        --separator;
    SubtitlePaths paths;
    paths.videoDir = videoPath.left(separator + 1);
    const QString fileName = videoPath.mid(separator + 1);
    const auto dot = fileName.lastIndexOf(u'.');
    paths.videoBaseName = dot < 0 ? fileName : fileName.left(dot);
    paths.subtitlePath = paths.videoDir + paths.videoBaseName + QStringLiteral(".srt");
    return paths;
}

bool SubtitleFileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QByteArray ReadSubtitleFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        Fail("read", path, QStringLiteral("the file does not exist"));
    if (info.isDir())
        Fail("read", path, QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail("read", path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Fail("read", path, file.errorString());
    return bytes;
}

void WriteSubtitleFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        throw std::runtime_error("There is no subtitle file yet: open a video first.");
    const QFileInfo file(path);
    if (file.isDir())
        Fail("save", path, QStringLiteral("it is a folder"));
    if (file.exists() && !HasWriteBit(file))
        Fail("save", path, QStringLiteral("the file is read-only"));
    const QFileInfo folder(file.absolutePath());
    if (folder.isDir() && !HasWriteBit(folder)) {
        // No new file can go beside it, so the old one is written in place.
        if (!file.exists())
            Fail("save", path, QStringLiteral("the folder is read-only"));
        WriteInPlace(path, bytes);
        return;
    }
    WriteAndReplace(path, bytes);
}

BackupOutcome BackUpSubtitleFile(const QString& path)
{
    // Nothing at the path to protect, and the older backup is kept.
    if (!QFileInfo::exists(path))
        return BackupOutcome::Moved;
    const QString backup = path + QStringLiteral(".bak");
    QFile::remove(backup);
    if (QFile::rename(path, backup))
        return BackupOutcome::Moved;
    if (QFile::copy(path, backup))
        return BackupOutcome::Copied;
    return BackupOutcome::Failed;
}
