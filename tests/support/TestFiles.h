#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <exception>

// Small file helpers shared by the tests.

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

// "<missing>" when the file cannot be read, so that no expected content
// matches a file that is not there.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The text of what `action` threw, or an empty text when it did not throw.
template <typename Action>
QString ErrorOf(Action action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}
