/*
 * Cleans typed text, composes time lines, and finds or rewrites the times in a whole document
 * text. The last two take their offsets from the SRT reader, so they agree on what is a cue. No
 * state is kept between calls, and only DropNuls changes the caller's string.
 */
#include "document/SubtitleText.h"

#include "document/SrtReader.h"
#include "document/Timecode.h"

#include <algorithm>

namespace {

bool IsControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

QStringView TrimControlView(QStringView text)
{
    while (!text.isEmpty() && IsControlOrBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsControlOrBlank(text.back()))
        text.chop(1);
    return text;
}

QString Piece(QStringView text, TextSpan span)
{
    return text.sliced(span.begin, span.size()).toString();
}

}  // namespace

bool DropNuls(QString& text)
{
    const qsizetype size = text.size();
    // The removal works in place, so the size has to be taken before it.
    return text.remove(QChar(0)).size() != size;
}

QString TrimControl(const QString& text)
{
    return TrimControlView(text).toString();
}

QStringList TypedCueLines(const QString& typed)
{
    const QStringList lines = typed.split(u'\n');
    QStringList held;
    for (const QString& line : lines) {
        if (!TrimControlView(line).isEmpty())
            held << line;
    }
    // Blank lines become one: a lone line break splits into two empty lines and gives a single
    // space.
    if (held.isEmpty())
        return {lines.join(u' ')};
    return held;
}

QString TimeLine(const QString& start, const QString& end, TimeLineForm form)
{
    return TimecodeInForm(TrimControl(start), form) + QStringLiteral(" --> ")
           + TimecodeInForm(TrimControl(end), form);
}

CueTimes FindLastCueTimes(const QString& documentText)
{
    if (const auto cue = ReadLastCue(documentText))
        return {Piece(documentText, cue->start), Piece(documentText, cue->end)};
    // SubtitleDocument::lastCueTimes compares against this exact pair to decide whether to read a
    // longer tail.
    return {NoTimeText, NoTimeText};
}

QString RewriteTimeLines(const QString& documentText, TimeLineForm form)
{
    // A time in a time line is a well-formed Timecode: its separator is its ninth character.
    constexpr qsizetype SeparatorIndex = 8;
    const QChar separator = MillisecondsSeparator(form);
    QString result = documentText;
    // One character replaces one, so offsets read from the unchanged text stay right in the
    // result: in 00:00:01,500 index 8 is the comma.
    for (const TextCue& cue : ReadSrt(documentText).cues)
        for (const TextSpan& time : {cue.start, cue.end})
            result[time.begin + SeparatorIndex] = separator;
    return result;
}
