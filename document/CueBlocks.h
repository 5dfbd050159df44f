#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// How a subtitle document falls into cue blocks, read by position rather than
// by look: a typed text that looks like a time line is not one unless it sits
// where a time line belongs.

// The lines of a text without their line breaks (CR LF, LF or a lone CR).
// The views point into the text, so a line's offset in it is known.
std::vector<QStringView> SplitLines(QStringView text);

// Empty, or only characters of codes 0 to 32.
bool IsBlankLine(QStringView line);

// Digits only, blanks around them allowed.
bool IsNumberLine(QStringView line);

// The lines between blank lines. A cue block is a number line followed by a
// line holding "-->" (its time line); the lines after those are its text.
struct LineBlock {
    qsizetype first = 0;  // index of the block's first line
    qsizetype end = 0;    // one past its last line
    bool isCue = false;
};
std::vector<LineBlock> FindLineBlocks(const std::vector<QStringView>& lines);

// One cue as players read it: times in seconds, text lines joined by CR LF.
struct SrtCue {
    double start = 0;
    double end = 0;
    QString text;
    bool operator==(const SrtCue&) const = default;
};

// The cues of a document in document order. A block that is not a cue (no
// number line, no time line, or times that do not read) stays as text: it
// and the blank lines before it join the text of the cue above, as a cue
// text with an empty line in it would; before the first cue it is left out.
// Blank lines closing a cue's text are not part of it.
std::vector<SrtCue> ReadCues(const QString& documentText);
