/*
 * Writes cues as WebVTT, converting each text line in a single left-to-right scan. At each
 * position VttCueLine skips a closed override block, passes a tag found by TagEnd to KeptTag, or
 * escapes one character. Kept tags go straight to the output, past the escaping that would turn
 * them into visible text.
 */
#include "delivery/VttExport.h"

#include <algorithm>

namespace {

const QStringList KeptTags = {QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("u")};

// The end (after '>') of a tag starting at `at`, or `at` when none starts
// there; as ReadingLength takes tags, on one line with no '<' inside.
qsizetype TagEnd(QStringView line, qsizetype at)
{
    // A letter or slash must follow the bracket, so the one in "3 < 5" is text and gets escaped.
    if (at + 1 >= line.size() || !(line[at + 1].isLetter() || line[at + 1] == u'/'))
        return at;
    for (qsizetype i = at + 1; i < line.size(); ++i) {
        if (line[i] == u'>')
            return i + 1;
        // A second opening bracket makes the first one plain text; the scan then tries the second
        // as a tag of its own.
        if (line[i] == u'<')
            return at;
    }
    return at;
}

// <b>, </I> and the like, written lower case; nothing for a tag that goes.
QString KeptTag(QStringView tag)
{
    // Relies on TagEnd having matched both brackets, which makes the tag at least three characters
    // long.
    const QStringView inner = tag.sliced(1, tag.size() - 2).trimmed();
    const bool closing = inner.startsWith(u'/');
    const QString name = inner.sliced(closing ? 1 : 0).trimmed().toString().toLower();
    if (!KeptTags.contains(name))
        return {};
    return (closing ? QStringLiteral("</") : QStringLiteral("<")) + name + u'>';
}

void AppendEscaped(QString& out, QChar c)
{
    // Working on single source characters means the ampersand of an entity just written is never
    // escaped again.
    if (c == u'&')
        out += QStringLiteral("&amp;");
    else if (c == u'<')
        out += QStringLiteral("&lt;");
    else if (c == u'>')
        out += QStringLiteral("&gt;");
    else
        out += c;
}

QString TwoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString VttTime(qint64 milliseconds)
{
    milliseconds = std::max<qint64>(milliseconds, 0);
    const qint64 seconds = milliseconds / 1000;
    // For example, 3725045 ms gives 01:02:05.045.
    return TwoDigits(seconds / 3600) + u':' + TwoDigits(seconds / 60 % 60) + u':' + TwoDigits(seconds % 60) + u'.'
           + QStringLiteral("%1").arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}

QString VttCueLine(QStringView line)
{
    QString out;
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line[i];
        if (c == u'{' && i + 1 < line.size() && line[i + 1] == u'\\') {
            // Without a closing brace the block is not skipped, and its characters are written as
            // ordinary text.
            if (const qsizetype close = line.indexOf(u'}', i); close >= 0) {
                i = close + 1;
                continue;
            }
        }
        if (c == u'<') {
            if (const qsizetype end = TagEnd(line, i); end > i) {
                out += KeptTag(line.sliced(i, end - i));
                i = end;
                continue;
            }
        }
        AppendEscaped(out, c);
        ++i;
    }
    return out;
}

QString VttText(const std::vector<Cue>& cues)
{
    QString text = QStringLiteral("WEBVTT\n\n");
    for (const Cue& cue : cues) {
        text += VttTime(cue.startMs) + QStringLiteral(" --> ") + VttTime(cue.endMs) + u'\n';
        for (const QString& line : cue.lines()) {
            const QString shown = VttCueLine(line);
            // Tested after conversion, because a line holding nothing but an override block
            // becomes blank only then.
            if (!shown.trimmed().isEmpty())
                text += shown + u'\n';
        }
        text += u'\n';
    }
    return text;
}
