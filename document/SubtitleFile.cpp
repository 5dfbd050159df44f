/*
 * Derives a video's subtitle path and reads and writes the file there, putting failures into
 * translated messages. Reading checks size and content before it hands back bytes. Saving first
 * finds the real target of the name: a free name gets a new file, while an existing file is
 * checked, then replaced or, where that will not do, written in place. Read and save failures are
 * thrown as std::runtime_error; WhyNotSubtitleFile returns its message instead.
 */
#include "document/SubtitleFile.h"

#include "document/FileKind.h"
#include "document/PosixFile.h"
#include "document/InPlaceWrite.h"
#include "document/ReplaceWrite.h"
#include "document/SubtitleContent.h"
#include "document/SubtitleFileCheck.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// ':' and '\' are ordinary file-name characters.
bool IsPathSeparator(QChar c)
{
    return c == u'/';
}

// Only marked for translation here; Tr looks the text up at each use, so the language in force at
// that moment counts. %1 is the path, %2 the reason.
constexpr const char* Reading = QT_TRANSLATE_NOOP("SubtitleFile", "无法读取字幕文件“%1”：%2。");
constexpr const char* Saving = QT_TRANSLATE_NOOP("SubtitleFile", "无法保存字幕文件“%1”：%2。");
constexpr const char* NotUsable =
    QT_TRANSLATE_NOOP("SubtitleFile", "“%1”不能用作字幕文件：%2。它保持原样，不会被移动或覆盖。");

QString Tr(const char* text)
{
    return QCoreApplication::translate("SubtitleFile", text);
}

QString Message(const char* action, const QString& path, const QString& reason)
{
    // One arg call fills both places in a single pass; with two chained calls, a path containing
    // "%2" would have the reason put into it.
    return Tr(action).arg(ShownPath(path), reason);
}

[[noreturn]] void Fail(const char* action, const QString& path, const QString& reason)
{
    throw std::runtime_error(Message(action, path, reason).toStdString());
}

// Decided from the permission bits, not from access(): root may write
// anywhere, yet a file or folder the user marked read-only must stay so
// (as the read-only attribute does on Windows). Nothing for a name that is
// not there.
std::optional<bool> HasWriteBit(const QString& path)
{
    struct stat facts {};
    if (::stat(EncodedPath(path).constData(), &facts) != 0)
        return std::nullopt;
    // One write bit for anyone is enough: mode 0644 gives true, 0444 gives false.
    return (facts.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool IsReadOnlyFolder(const QString& folder)
{
    // Comparing the optional with false leaves out nullopt: a folder whose bits can't be read does
    // not count as read-only, and the write itself then reports what is wrong.
    return KindOfFile(folder) == FileKind::Folder && HasWriteBit(folder) == false;
}

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "talk.srt" gives ".", "/talk.srt" gives "/" and "/a/talk.srt" gives "/a".
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.first(slash);
}

// The file a save writes: a symbolic link's final target, so that the link
// stays a link; nothing when the name is free.
std::optional<QString> ExistingSaveTarget(const QString& path)
{
    const FileKind kind = KindOfFile(path);
    if (kind == FileKind::Missing)
        return std::nullopt;
    if (const auto why = WhyNotRegularFile(kind))
        Fail(Saving, path, *why);
    const QByteArray name = EncodedPath(path);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    // Follows a chain of links to its end. With a null buffer realpath allocates the result, which
    // has to be freed here.
    char* resolved = ::realpath(name.constData(), nullptr);
    if (!resolved)
        Fail(Saving, path, ErrorText(errno));
    const QString target = DecodedPath(resolved);
    std::free(resolved);
    return target;
}

void WriteNewFile(const QString& path, const QByteArray& bytes)
{
    if (IsReadOnlyFolder(FolderOf(path)))
        Fail(Saving, path, Tr(QT_TRANSLATE_NOOP("SubtitleFile", "文件夹是只读的")));
    const ReplaceResult result = WriteAndReplace(path, bytes, nullptr);
    if (result.outcome != ReplaceResult::Outcome::Replaced)
        Fail(Saving, path, result.failure);
}

// Another hard link would keep the old content under its name after a
// rename, and a folder without the write bit takes no new file.
bool MustWriteInPlace(const QString& target, const struct stat& old)
{
    return old.st_nlink > 1 || IsReadOnlyFolder(FolderOf(target));
}

void WriteExistingFile(const QString& path, const QString& target, const QByteArray& bytes)
{
    // Has to come before the replacing: a rename needs write permission on the folder only, so it
    // would replace a read-only file without complaint. Failures name `path`, the name the caller
    // gave, even when `target` is another file behind a link.
    if (HasWriteBit(target) == false)
        Fail(Saving, path, Tr(QT_TRANSLATE_NOOP("SubtitleFile", "文件是只读的")));
    if (const auto why = ReasonNotSubtitleFile(target))
        Fail(Saving, path, *why);
    struct stat old {};
    if (::stat(EncodedPath(target).constData(), &old) != 0)
        Fail(Saving, path, ErrorText(errno));
    if (!MustWriteInPlace(target, old)) {
        const ReplaceResult result = WriteAndReplace(target, bytes, &old);
        if (result.outcome == ReplaceResult::Outcome::Replaced)
            return;
        if (result.outcome == ReplaceResult::Outcome::Failed)
            Fail(Saving, path, result.failure);
    }
    // Reached when the file must be written in place, or when replacing ended as neither Replaced
    // nor Failed; a Failed replacement has already thrown.
    if (const auto failure = WriteInPlace(target, bytes))
        Fail(Saving, path, *failure);
}

}  // namespace

SubtitlePaths SubtitlePathFor(const QString& videoPath)
{
    auto separator = videoPath.size() - 1;
    // Stops at the last '/', or at -1 without one, which leaves the folder part empty.
    // "/v/a.b.mp4" gives the folder "/v/", the base name "a.b" and the path "/v/a.b.srt": only the
    // last extension goes.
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
    return !path.isEmpty() && KindOfFile(path) == FileKind::Regular;
}

std::optional<QString> WhyNotSubtitleFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    if (const auto why = ReasonNotSubtitleFile(path))
        return Message(NotUsable, path, *why);
    return std::nullopt;
}

QByteArray ReadSubtitleFile(const QString& path)
{
    const OpenedSubtitleFile file = OpenSubtitleFile(path);
    if (!file.fd)
        Fail(Reading, path, file.refusal);
    // Asking for one byte past the limit lets the size check below tell a file of exactly
    // 104857600 bytes, which passes, from a larger one, without reading all of the larger one.
    const auto bytes = ReadUpTo(file.fd.get(), MaxSubtitleFileSize + 1);
    if (!bytes)
        Fail(Reading, path, ErrorText(errno));
    if (const auto why = WhyTooLargeForSubtitles(bytes->size()))
        Fail(Reading, path, *why);
    if (const auto why = WhyNotSubtitleText(*bytes))
        Fail(Reading, path, *why);
    return *bytes;
}

void WriteSubtitleFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        throw std::runtime_error(Tr(QT_TRANSLATE_NOOP("SubtitleFile", "还没有字幕文件：请先打开视频。")).toStdString());
    // A name held by something other than a regular file throws inside this call, so neither
    // branch runs for it.
    if (const auto target = ExistingSaveTarget(path))
        WriteExistingFile(path, *target, bytes);
    else
        WriteNewFile(path, bytes);
}
