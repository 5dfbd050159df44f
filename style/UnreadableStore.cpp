/*
 * Tests whether the settings file can be read and renames it out of the way when it cannot.
 * ReadFailure goes from the kind of file through its bytes to the parse and gives the first reason
 * found, which ends up in the message for the user. A missing or readable file stays as it is and
 * yields no message.
 */
#include "style/UnreadableStore.h"

#include "style/StoreFileKind.h"
#include "style/StyleSettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Why the file at `path` cannot be read as settings; nothing when it can.
// It is opened without blocking and looked at again once open, so that a
// FIFO put there in between is not waited on either.
std::optional<QString> ReadFailure(const QString& path)
{
    if (const std::optional<QString> refusal = StoreFileRefusal(path))
        return refusal;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    QFile file;
    // From a successful open on, the file object owns the descriptor and closes it on every
    // return; only a failed open leaves that to this function.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return file.errorString();
    }
    if (const std::optional<QString> refusal = OpenStoreFileRefusal(descriptor))
        return refusal;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    // A zero character is valid UTF-8, so the decoder does not report it and it needs its own
    // test.
    if (utf8.hasError() || text.contains(QChar(0)))
        return QCoreApplication::translate("UnreadableStore", "它不是文本");
    // QSettings takes the path and opens the file itself, so it comes only after the checks above
    // have passed.
    const QSettings store(path, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return QCoreApplication::translate("UnreadableStore", "无法解析其内容");
    return std::nullopt;
}

// Beside the store, never over an earlier one.
QString AsidePath(const QString& path)
{
    const QString stamped = path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stamped;
    // A second file within the same second gets “-2”, the next “-3”.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stamped + u'-' + QString::number(n);
    return aside;
}

}  // namespace

std::optional<QString> MoveUnreadableStoreAside()
{
    const QString path = StyleStore::StorePath();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<QString> failure = ReadFailure(path);
    if (!failure)
        return std::nullopt;
    const QString aside = AsidePath(path);
    // If the rename fails the file stays in place, so this message asks the user to remove it.
    if (!QDir().rename(path, aside))
        return QCoreApplication::translate("UnreadableStore", "设置文件 %1 无法读取（%2），也无法移开。Cuemint 这次使用默认设置；"
                  "请移走或删除该文件，以便保存设置。")
            .arg(QDir::toNativeSeparators(path), *failure);
    return QCoreApplication::translate("UnreadableStore", "设置文件 %1 无法读取（%2），已移到 %3。Cuemint 使用默认设置继续。")
        .arg(QDir::toNativeSeparators(path), *failure, QDir::toNativeSeparators(aside));
}
