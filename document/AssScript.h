#pragma once

#include "document/Cue.h"

#include <QString>
#include <QStringView>

// The subtitle document as an ASS script, for a renderer that draws the cues
// over the video as a viewer will see them. The canvas is 384×288, the one
// SRT style tags (\pos, \fs) are meant for by the players that honour them.
//
// Choices:
// - Times are taken to the millisecond and then, for the preview, rounded up
//   to the centisecond, so no cue shows before its time line says; in a file,
//   to the nearest centisecond. Start and end round alike, so back-to-back
//   cues stay back to back.
// - A cue with no text still gives an event (with empty text): one event per
//   cue, in document order, overlapping cues kept as separate events.
// - A block that is not a cue stays text, as ReadCues says.

// Who reads the script: the preview's renderer, given only what a screen
// can show, or a file, given the whole text as typed.
enum class AssReader { Preview, File };

// Times as ASS writes them: H:MM:SS.cc.
QString AssTime(qint64 milliseconds, AssReader reader = AssReader::Preview);

// A cue's text (lines joined by CR LF or LF) as ASS event text: <b> <i> <u>
// <s> and their closings, and <font color= face= size=> ... </font>, become
// override blocks; {\...} override blocks pass through unchanged; line breaks
// become \N; a brace outside an override block is escaped, and a backslash
// that would start an ASS escape (\N \n \h \{ \}) is kept apart from it by a
// word joiner. Other tags stay as typed.
//
// For the preview, only what a screen can show is handed on: sizes, scales,
// blurs, borders, shadows and the drawing scale in override blocks are
// clamped (a relative \fs+N made absolute), control characters are dropped
// (a tab becomes a space), and a cue shows at most 20 lines and 1,000
// characters. A file gets every character but NUL.
QString AssEventText(QStringView cueText, AssReader reader = AssReader::Preview);

// One "Dialogue:" line for the cue, ending in a line break.
QString AssDialogue(const Cue& cue, AssReader reader = AssReader::Preview);

// The whole script: [Script Info], a default [V4+ Styles] style and
// [Events], the last section, so a Dialogue line appended to it is one more
// event.
QString AssScript(const QString& documentText);

// The script with one more cue: the line being typed, shown as the cue it
// will become.
QString AssScriptWithCue(const QString& script, const Cue& cue);
