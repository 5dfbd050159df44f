#pragma once

#include "document/Timecode.h"

#include <QString>
#include <optional>

// Pure readings and writings of subtitle text; no file, no widget.

// Leading and trailing characters of codes 0 to 32 removed.
QString TrimControl(const QString& text);

// "start --> end", each time trimmed and, where it is a time text, written
// in the given form.
QString TimeLine(const QString& start, const QString& end, TimeLineForm form = TimeLineForm::Colon);

struct CueTimes {
    QString start;
    QString end;
    bool operator==(const CueTimes&) const = default;
};

// The start and end texts of a time line (fixed columns 1-12 and 18-29, so
// either separator before the milliseconds is read); nullopt when the line
// holds no "-->".
std::optional<CueTimes> ParseCueLine(const QString& line);

// The times of the text's last well-formed time line (blanks around it, a
// well-formed Timecode, "-->" between blanks, a well-formed Timecode, then
// nothing or a blank and anything); a text without one gives NoTimeText for both, so capture
// resumes at the beginning of the video.
CueTimes FindLastCueTimes(const QString& documentText);

// The document with every time line's milliseconds separators in the given
// form and no other character changed. Only the line after a number line
// that opens a block (after a blank line or at the start of the text) is a
// time line; its times are the time texts just before and just after the
// first "-->". A look-alike typed into a cue's text stays as typed.
QString RewriteTimeLines(const QString& documentText, TimeLineForm form);
