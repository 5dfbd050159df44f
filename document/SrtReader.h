#pragma once

#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

// The one reading of a subtitle document's cues. Every other reading of time
// lines (the resume, the replay of a caret's line, the time-line form rewrite,
// the preview and the audio strip) goes through it, so a line is a time line
// for all of them or for none.
//
// A time line: blanks (codes 0 to 32) allowed at its start and end, a
// well-formed Timecode (HH:MM:SS then ':', ',' or '.' then mmm), any blanks,
// "-->", any blanks, a well-formed Timecode, then the line's end or a blank and
// anything (the position text some players write).
//
// Blocks are the runs of non-blank lines between blank lines; line breaks are
// CR LF, LF, a lone CR or U+2029. A block is a cue when it opens with a number line
// (digits, blanks around them; any number, in any order) and a time line, or
// with a time line alone. The lines after the time line, up to the next cue
// block, are the cue's text: a block that is no cue stays text, of the cue
// above it if there is one, so a look-alike typed into a cue's text is a time
// line only where a cue block would open.

// Offsets [begin, end) in the document text, in UTF-16 code units. Held in
// 32 bits: a subtitle file is far smaller, and a long document's cues hold
// five spans each.
struct TextSpan {
    qint32 begin = 0;
    qint32 end = 0;
    static TextSpan of(qsizetype begin, qsizetype end) { return {qint32(begin), qint32(end)}; }
    qsizetype size() const { return end - begin; }
    bool operator==(const TextSpan&) const = default;
};

// The two times of a time line and where their texts lie in the line.
struct TimeLineTimes {
    qint64 startMs = 0;
    qint64 endMs = 0;
    TextSpan start;
    TextSpan end;
    bool operator==(const TimeLineTimes&) const = default;
};

// The times of one line (without its line break); nullopt when it is no time line.
std::optional<TimeLineTimes> ReadTimeLine(QStringView line);

// One cue and where its lines lie in the document text (line breaks excluded).
struct TextCue {
    std::optional<TextSpan> numberLine;  // absent when the block opens with the time line
    TextSpan timeLine;
    TextSpan start;  // the start time's text in the document
    TextSpan end;    // the end time's text
    qint64 startMs = 0;
    qint64 endMs = 0;
    // From the start of the line after the time line to the end of the last
    // non-blank line before the next cue; empty (at that start) without text.
    TextSpan text;

    qsizetype begin() const { return numberLine ? numberLine->begin : timeLine.begin; }
    bool operator==(const TextCue&) const = default;
};

struct SrtReading {
    std::vector<TextCue> cues;  // in document order
    // The blocks read as no cue, each from its first line's start to its last
    // line's end. Those after a cue also lie inside that cue's text.
    std::vector<TextSpan> unread;
    bool operator==(const SrtReading&) const = default;
};

SrtReading ReadSrt(QStringView text);

// The cues ReadSrt reads, handed over one by one in document order, each once
// its text is known: a long file is gone through without holding every cue.
void ForEachCue(QStringView text, const std::function<void(const TextCue&)>& visit);

// The reading of the text after a change at `position` that replaced `removed`
// characters by `added` ones, made from the reading of the text before it:
// only the cues around the change are read again, the later ones shifted.
// Gives what ReadSrt of the changed text gives.
struct RereadCues {
    // The cues of the new reading read again: [first, first + count). Those
    // before are as they were, and lie wholly before the change; those after
    // are the old ones shifted, and lie wholly after it.
    qsizetype first = 0;
    qsizetype count = 0;
};
RereadCues RereadAround(SrtReading& reading, QStringView text, qsizetype position, qsizetype removed,
                        qsizetype added);

// The last cue of the text, read from its end: only the blocks after that cue
// are looked at.
std::optional<TextCue> ReadLastCue(QStringView text);

// The cue whose lines hold `position`, as ReadSrt reads it, read only back
// to where it opens; nullopt on a blank line or before the first cue. Its
// text may end early: at the line below `position`.
std::optional<TextCue> CueAt(QStringView text, qsizetype position);

// The line holding `position` where it stands where a cue's time line
// would: first in its block, or second under a number line opening it. A
// time line being typed is there; a look-alike in a cue's text is not.
std::optional<TextSpan> TimeLinePlaceAt(QStringView text, qsizetype position);

// A cue's text lines, pointing into the document text.
std::vector<QStringView> CueTextLines(QStringView text, const TextCue& cue);
// The same into `lines`, whose room is kept from one cue to the next.
void CueTextLines(QStringView text, const TextCue& cue, std::vector<QStringView>& lines);
