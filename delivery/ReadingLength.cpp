#include "delivery/ReadingLength.h"

#include <QTextBoundaryFinder>

namespace {

bool IsTagStart(QChar c)
{
    return c.isLetter() || c == u'/';
}

} // namespace

qsizetype MarkupEnd(QStringView line, qsizetype at)
{
    const qsizetype next = at + 1;
    if (next >= line.size())
        return at;
    if (line[at] == u'<' && IsTagStart(line[next])) {
        for (qsizetype i = next; i < line.size(); ++i) {
            if (line[i] == u'>')
                return i + 1;
            if (line[i] == u'<')
                return at;
        }
        return at;
    }
    if (line[at] == u'{' && line[next] == u'\\') {
        const qsizetype close = line.indexOf(u'}', next);
        return close < 0 ? at : close + 1;
    }
    return at;
}

namespace {

// A character that is a grapheme of its own whatever stands beside it:
// printable Latin, Greek and Cyrillic up to the combining marks, and the CJK
// ideographs, kana and punctuation without the combining kana marks.
bool IsSingleGrapheme(char16_t c)
{
    if (c >= 0x20 && c < 0x300)
        return true;
    if (c >= 0x3000 && c <= 0x9FFF)
        return !(c >= 0x302A && c <= 0x302F) && c != 0x3099 && c != 0x309A;
    return c >= 0xFF01 && c <= 0xFF60;
}

template <typename Visit>
void ForEachVisiblePiece(QStringView line, Visit visit)
{
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line[i];
        const qsizetype end = (c == u'<' || c == u'{') ? MarkupEnd(line, i) : i;
        if (end == i) {
            ++i;
            continue;
        }
        if (i > pieceStart)
            visit(line.sliced(pieceStart, i - pieceStart));
        i = pieceStart = end;
    }
    if (pieceStart < line.size())
        visit(line.sliced(pieceStart));
}

int GraphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

}  // namespace

QString VisibleText(QStringView line)
{
    QString visible;
    ForEachVisiblePiece(line, [&visible](QStringView piece) { visible += piece; });
    return visible;
}

// One pass that counts characters while each is a grapheme of its own, and
// hands over to the grapheme rules at the first that may not be.
int ReadingLength(QStringView line)
{
    const char16_t* text = line.utf16();
    const qsizetype size = line.size();
    int count = 0;
    for (qsizetype i = 0; i < size;) {
        const char16_t c = text[i];
        if (c == u'<' || c == u'{') {
            if (const qsizetype end = MarkupEnd(line, i); end > i) {
                i = end;
                continue;
            }
        }
        if (!IsSingleGrapheme(c))
            return GraphemeCount(VisibleText(line));
        ++count;
        ++i;
    }
    return count;
}

int ReadingLength(const QStringList& lines)
{
    int length = 0;
    for (const QString& line : lines)
        length += ReadingLength(line);
    return length;
}
