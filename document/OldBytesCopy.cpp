/*
 * Keeps a file's old bytes in a cache subfolder for as long as the object lives. The constructor
 * either writes the copy and sets path_, or sets failure_. The destructor unlinks whatever path_
 * still names, so keep() saves the copy by emptying path_.
 */
#include "document/OldBytesCopy.h"

#include "document/PosixFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace {

QString CopyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/old-subtitles");
}

}  // namespace

OldBytesCopy::OldBytesCopy(const QString& fileName, QByteArrayView bytes)
{
    const QString folder = CopyFolder();
    const QString stem = folder + u'/' + fileName + u'.'
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // EEXIST drives the loop: a taken name is retried with .1, .2 and so on up to .999. When the
    // folder cannot be made, ENOENT skips the loop and becomes the reported reason.
    int error = QDir().mkpath(folder) ? EEXIST : ENOENT;
    for (int n = 0; error == EEXIST && n < 1000; ++n) {
        const QString path = n == 0 ? stem : stem + u'.' + QString::number(n);
        error = CreateNewFile(path, bytes, 0600);
        if (error == 0)
            path_ = path;
    }
    if (error != 0)
        failure_ = QCoreApplication::translate("SubtitleFile", "无法在缓存文件夹“%1”中保留原文件的副本：%2")
                       .arg(QDir::toNativeSeparators(folder), ErrorText(error));
}

OldBytesCopy::~OldBytesCopy()
{
    if (!path_.isEmpty())
        ::unlink(EncodedPath(path_).constData());
}

QString OldBytesCopy::keep()
{
    return std::exchange(path_, QString());
}
