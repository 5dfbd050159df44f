#include "document/SubtitleText.h"

#include "document/Timecode.h"

#include <algorithm>

namespace {

const QString Arrow = QStringLiteral("-->");

bool IsControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

// Characters first..last (0-based, inclusive), clipped to the text.
QString ClippedRange(const QString& text, qsizetype first, qsizetype last)
{
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, text.size() - 1);
    return last < first ? QString() : text.mid(first, last - first + 1);
}

}  // namespace

QString TrimControl(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsControlOrBlank(text[begin]))
        ++begin;
    while (end > begin && IsControlOrBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString TimeLine(const QString& start, const QString& end)
{
    return TrimControl(start) + QStringLiteral(" --> ") + TrimControl(end);
}

std::optional<CueTimes> ParseCueLine(const QString& line)
{
    if (!line.contains(Arrow))
        return std::nullopt;
    return CueTimes{line.mid(0, 12), line.mid(17, 12)};
}

CueTimes FindLastCueTimes(const QString& documentText)
{
    const QString text = TrimControl(documentText);
    const auto arrow = text.lastIndexOf(Arrow);
    if (arrow < 0)
        return {NoTimeText, NoTimeText};
    // Counted from 1, the arrow stands at q = arrow + 1: the start is q-13..q-2
    // and the end q+4..q+15.
    return {ClippedRange(text, arrow - 13, arrow - 2), ClippedRange(text, arrow + 4, arrow + 15)};
}

QString NormaliseLineBreaks(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            result += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}
