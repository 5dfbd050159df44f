/*
 * Reads the personal word list and appends to it. A failed read gives an empty list, while a
 * failed write returns a translated reason to show the user.
 */
#include "spelling/PersonalWords.h"

#include "style/StyleSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A word list longer than this is no word list.
constexpr qint64 MostBytes = 16 * 1024 * 1024;

QString WriteFailure(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("PersonalWords", "无法写入个人词典 %1：%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

QString PersonalWordsPath()
{
    return QFileInfo(StyleStore::StorePath()).absolutePath() + QStringLiteral("/words.txt");
}

QStringList ReadPersonalWords(const QString& path)
{
    QFile file(path);
    // The size is checked before anything is read, so an oversized file never gets into memory.
    if (!QFileInfo(path).isFile() || file.size() > MostBytes || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Trimming also removes the carriage return left by CRLF line ends.
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

std::optional<QString> AddPersonalWord(const QString& path, const QString& word)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return WriteFailure(path, QCoreApplication::translate("PersonalWords", "无法创建文件夹"));
    QFile file(path);
    // Append keeps the words already there; reading is needed as well, to look at the last byte.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return WriteFailure(path, file.errorString());
    // A file whose last line has no break gets one before the new word.
    QByteArray line = word.toUtf8() + '\n';
    // Adding bar to a file that holds just foo without a break writes a break, bar and a break.
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
        line.prepend('\n');
    file.seek(file.size());
    // Flushing here brings out errors such as a full disk while they can still be returned.
    if (file.write(line) != line.size() || !file.flush())
        return WriteFailure(path, file.errorString());
    return std::nullopt;
}
