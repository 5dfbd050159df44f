#include "document/SubtitleFile.h"

#include <QCoreApplication>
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

constexpr const char* Reading = QT_TRANSLATE_NOOP("SubtitleFile", "无法读取字幕文件“%1”：%2。");
constexpr const char* Saving = QT_TRANSLATE_NOOP("SubtitleFile", "无法保存字幕文件“%1”：%2。");

QString Tr(const char* text)
{
    return QCoreApplication::translate("SubtitleFile", text);
}

[[noreturn]] void Fail(const char* action, const QString& path, const QString& reason)
{
    throw std::runtime_error(Tr(action).arg(QDir::toNativeSeparators(path), reason).toStdString());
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
                                                 : QCoreApplication::translate("SubtitleFile", "未能全部写入");
}

// Without O_CREAT (ExistingOnly): where protected_regular is set, a sticky
// folder refuses it for a file of another user even when the file exists.
void WriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly))
        Fail(Saving, path, file.errorString());
    if (!WriteAll(file, bytes))
        Fail(Saving, path, WriteFailure(file));
}

void WriteAndReplace(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        Fail(Saving, path, file.errorString());
    // Checked before the new file may replace the old one, as commit()
    // overlooks a failing flush; the reason is taken before cancelWriting()
    // puts its own ("canceled by application") in its place.
    if (!WriteAll(file, bytes)) {
        const QString reason = WriteFailure(file);
        file.cancelWriting();
        Fail(Saving, path, reason);
    }
    if (file.commit())
        return;
    // A sticky folder (mode 1777) lets only a file's owner replace it, though
    // anyone may write into it.
    if (file.error() == QFileDevice::RenameError && QFileInfo(path).isFile()) {
        WriteInPlace(path, bytes);
        return;
    }
    Fail(Saving, path, file.errorString());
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
        Fail(Reading, path, QCoreApplication::translate("SubtitleFile", "文件不存在"));
    if (info.isDir())
        Fail(Reading, path, QCoreApplication::translate("SubtitleFile", "这是一个文件夹"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(Reading, path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Fail(Reading, path, file.errorString());
    return bytes;
}

void WriteSubtitleFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        throw std::runtime_error(QCoreApplication::translate("SubtitleFile", "还没有字幕文件：请先打开视频。").toStdString());
    const QFileInfo file(path);
    if (file.isDir())
        Fail(Saving, path, QCoreApplication::translate("SubtitleFile", "这是一个文件夹"));
    if (file.exists() && !HasWriteBit(file))
        Fail(Saving, path, QCoreApplication::translate("SubtitleFile", "文件是只读的"));
    const QFileInfo folder(file.absolutePath());
    if (folder.isDir() && !HasWriteBit(folder)) {
        // No new file can go beside it, so the old one is written in place.
        if (!file.exists())
            Fail(Saving, path, QCoreApplication::translate("SubtitleFile", "文件夹是只读的"));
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
