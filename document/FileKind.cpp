/*
 * Finds out by stat alone what a path names, and words the reason why anything but a regular file
 * is refused. Links are followed first; the link itself is looked at only when that fails.
 */
#include "document/FileKind.h"

#include "document/PosixFile.h"

#include <QCoreApplication>

#include <cerrno>
#include <sys/stat.h>

// Expects a mode with links already followed; a link's own mode would fall through to Device.
FileKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Device;  // character and block devices alike
}

FileKind KindOfFile(const QString& path)
{
    const QByteArray name = EncodedPath(path);
    struct stat facts {};
    if (::stat(name.constData(), &facts) == 0)
        return KindOfMode(facts.st_mode);
    // Kept before lstat(), which may overwrite errno.
    const int error = errno;
    if (::lstat(name.constData(), &facts) == 0 && S_ISLNK(facts.st_mode))
        return FileKind::DanglingLink;  // also a loop of links
    // ENOTDIR means that a part of the path before the last is no folder, as in "a.srt/b", so
    // nothing can be there. Other errors, such as a folder without search permission, leave the
    // question open.
    return error == ENOENT || error == ENOTDIR ? FileKind::Missing : FileKind::Unreachable;
}

std::optional<QString> WhyNotRegularFile(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular:
        return std::nullopt;
    case FileKind::Missing:
        return QCoreApplication::translate("SubtitleFile", "文件不存在");
    case FileKind::Folder:
        return QCoreApplication::translate("SubtitleFile", "这是一个文件夹");
    case FileKind::Fifo:
        return QCoreApplication::translate("SubtitleFile", "这是一个命名管道（FIFO），不是普通文件");
    case FileKind::Device:
        return QCoreApplication::translate("SubtitleFile", "这是一个设备文件，不是普通文件");
    case FileKind::Socket:
        return QCoreApplication::translate("SubtitleFile", "这是一个套接字，不是普通文件");
    case FileKind::DanglingLink:
        return QCoreApplication::translate("SubtitleFile", "这是一个符号链接，它指向的文件不存在");
    case FileKind::Unreachable:
        break;
    }
    return QCoreApplication::translate("SubtitleFile", "无法查看该文件");
}
