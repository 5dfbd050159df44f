#pragma once

#include "document/Timecode.h"

#include <QString>
#include <QStringList>
#include <optional>

// Pure readings and writings of subtitle text; no file, no widget.

// Leading and trailing characters of codes 0 to 32 removed.
QString TrimControl(const QString& text);

// Text the user puts in loses its NUL characters: a NUL is never written,
// as most programs take it for the end of the text, or of the file. True
// when there were any.
bool DropNuls(QString& text);

// The line entry's text ('\n' between its lines) as the text lines of a
// cue: a line of nothing but blanks is left out while another holds text,
// since an empty line would end the cue in the file; a text of blanks alone
// stays one line of them.
QStringList TypedCueLines(const QString& typed);

// "start --> end", each time trimmed and, where it is a time text, written
// in the given form.
QString TimeLine(const QString& start, const QString& end, TimeLineForm form = TimeLineForm::Colon);

struct CueTimes {
    QString start;
    QString end;
    bool operator==(const CueTimes&) const = default;
};

// The time texts of the document's last cue, as the line holds them; a text
// without a cue gives NoTimeText for both, so capture resumes at the
// beginning of the video.
CueTimes FindLastCueTimes(const QString& documentText);

// The document with the milliseconds separator of every cue's time line in
// the given form and no other character changed. A look-alike typed into a
// cue's text stays as typed.
QString RewriteTimeLines(const QString& documentText, TimeLineForm form);
