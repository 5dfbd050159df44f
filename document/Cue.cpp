/*
 * Turns the places a reader found in a text into cues that carry their own number and text.
 * CuesOf() runs CueOf() on each cue of a reading, in its order. The spans count in the document
 * text, so that must be the text the reading was made from.
 */
#include "document/Cue.h"

#include <QStringTokenizer>

#include <algorithm>

namespace {

// Sized exactly: appending to an empty string would round its room up to a
// power of two, which for a 200,000-cue document is 20 MB more.
QString JoinedLines(const std::vector<QStringView>& lines)
{
    qsizetype length = 0;
    for (const QStringView line : lines)
        length += line.size() + 2;
    QString text;
    // Lines "a" and "b" count 2 * (1 + 2) - 2 = 4 characters, the CR LF between them included;
    // with no lines the -2 is raised to 0.
    text.reserve(std::max<qsizetype>(length - 2, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += lines[i];
    }
    return text;
}

std::optional<qint64> NumberOf(QStringView documentText, const TextCue& read)
{
    if (!read.numberLine)
        return std::nullopt;
    bool ok = false;
    // Blanks around the digits are cut off first; a line such as "12a" gives no number.
    const qint64 number = documentText.sliced(read.numberLine->begin, read.numberLine->size()).trimmed().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

}  // namespace

Cue Cue::timed(qint64 startMs, qint64 endMs, QString text)
{
    Cue cue;
    cue.startMs = startMs;
    cue.endMs = endMs;
    cue.text = std::move(text);
    return cue;
}

QStringList Cue::lines() const
{
    QStringList lines;
    // Splitting an empty text would give one empty line.
    if (text.isEmpty())
        return lines;
    for (const QStringView line : QStringTokenizer(text, u"\r\n"))
        lines.append(line.toString());
    return lines;
}

bool Cue::sameContent(const Cue& other) const
{
    // Where the cue was read is left out here, while operator== compares that too.
    return number == other.number && startMs == other.startMs && endMs == other.endMs && text == other.text;
}

Cue CueOf(QStringView documentText, const TextCue& read)
{
    return {read, NumberOf(documentText, read), JoinedLines(CueTextLines(documentText, read))};
}

std::vector<QStringView> SplitLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.push_back(text.sliced(begin, i - begin));
        // CR LF is one break; without this step it would add an empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    // A break at the very end starts no further line: "a" and LF give one line.
    if (begin < text.size())
        lines.push_back(text.sliced(begin));
    return lines;
}

std::vector<Cue> CuesOf(QStringView documentText, const SrtReading& reading)
{
    std::vector<Cue> cues;
    cues.reserve(reading.cues.size());
    for (const TextCue& read : reading.cues)
        cues.push_back(CueOf(documentText, read));
    return cues;
}
