/*
 * Builds the text of new cues and, for an existing cue, a replacement that swaps only its two
 * times; the document itself is not touched here.
 */
#include "document/SrtWriter.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

}  // namespace

QString TimeLineText(qint64 startMs, qint64 endMs, TimeLineForm form)
{
    return TimecodeOfMilliseconds(startMs, form) + QStringLiteral(" --> ") + TimecodeOfMilliseconds(endMs, form);
}

QString CueBlockText(qint64 number, qint64 startMs, qint64 endMs, const QString& text, TimeLineForm form)
{
    return QString::number(number) + CrLf + TimeLineText(startMs, endMs, form) + CrLf + text + CrLf + CrLf;
}

TextReplacement RetimedTimeLine(QStringView documentText, const TextCue& cue, qint64 startMs, qint64 endMs,
                                TimeLineForm form)
{
    // The cue's spans are offsets into the whole document, so the cue must come from a reading of
    // this same text; stale spans would cut wrong pieces or run past its end.
    const auto piece = [documentText](qsizetype from, qsizetype to) { return documentText.sliced(from, to - from); };
    QString line;
    line.append(piece(cue.timeLine.begin, cue.start.begin))
        .append(TimecodeOfMilliseconds(startMs, form))
        .append(piece(cue.start.end, cue.end.begin))
        .append(TimecodeOfMilliseconds(endMs, form))
        .append(piece(cue.end.end, cue.timeLine.end));
    return {cue.timeLine, line};
}
