#pragma once

#include <QStringList>
#include <QStringView>

// The length of a text as a viewer reads it, in characters: a grapheme
// cluster (a letter with its accents, an emoji sequence, a CJK character) is
// one. Markup tags like <i> or <font color=...> and {\...} override blocks
// are not seen, so they are not counted. Spaces count, as readers read them;
// a line break does not, as it takes no time to read.

// One line, without line breaks.
int ReadingLength(QStringView line);

// Every line of a cue.
int ReadingLength(const QStringList& lines);

// The text of a line as shown: markup and override blocks taken out.
QString VisibleText(QStringView line);

// Where the markup starting at `at` ends (after its closing character), or
// `at` when no markup starts there: a tag closes on its own line with no '<'
// inside, an override block is {\ up to its }.
qsizetype MarkupEnd(QStringView line, qsizetype at);
