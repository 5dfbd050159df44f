/*
 * Blanks out what is not said, splits the rest at spaces, dashes, slashes and bars, then trims
 * each piece and settles its case.
 */
#include "words/SpokenWords.h"

#include <QRegularExpression>

namespace {

QString Unsaid(const QString& typed)
{
    static const QRegularExpression unsaid(QStringLiteral(R"(\{[^}]*\}|<[^>]*>|\[[^\]]*\]|\([^)]*\))"));
    QString said = typed;
    // A space keeps neighbours apart: "one[x]two" gives two words.
    return said.replace(unsaid, QStringLiteral(" "));
}

bool IsWordCharacter(QChar character)
{
    return character.isLetter() || character == u'\'';
}

QString Trimmed(QString token)
{
    // Must come before the character test, which knows only the plain apostrophe.
    token.replace(u'\u2019', u'\'');
    qsizetype first = 0;
    qsizetype last = token.size();
    while (first < last && !token[first].isLetterOrNumber())
        ++first;
    while (last > first && !token[last - 1].isLetterOrNumber())
        --last;
    return token.sliced(first, last - first);
}

} // namespace

std::vector<QByteArray> SpokenWords(const QString& typed)
{
    std::vector<QByteArray> words;
    static const QRegularExpression between(QStringLiteral(R"([\s\-\x{2013}\x{2014}/|]+)"));
    for (const QString& token : Unsaid(typed).split(between, Qt::SkipEmptyParts)) {
        const QString word = Trimmed(token);
        if (word.isEmpty())
            continue;
        // "Don't" is lowered, while the digit in "3rd" keeps that word as typed.
        const bool plain = std::all_of(word.begin(), word.end(), IsWordCharacter);
        words.push_back(plain ? word.toLower().toUtf8() : word.toUtf8());
    }
    return words;
}
