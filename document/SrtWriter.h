#pragma once

#include "document/SrtReader.h"
#include "document/Timecode.h"

#include <QString>

// The writing of cues that the reader reads back.

// "start --> end", each a Timecode in the form.
QString TimeLineText(qint64 startMs, qint64 endMs, TimeLineForm form);

// The number line, the time line, the text and an empty line, each ended by
// CR LF. The text's own line breaks are kept; an empty line in it would end
// the cue there when read back.
QString CueBlockText(qint64 number, qint64 startMs, qint64 endMs, const QString& text, TimeLineForm form);

// A piece of the document text and what to put in its place.
struct TextReplacement {
    TextSpan span;
    QString text;
    bool operator==(const TextReplacement&) const = default;
};

// The cue's time line with new times in the form; its blanks and whatever
// follows the end time stay as they are.
TextReplacement RetimedTimeLine(QStringView documentText, const TextCue& cue, qint64 startMs, qint64 endMs,
                                TimeLineForm form);
