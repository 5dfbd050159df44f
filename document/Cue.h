#pragma once

#include "document/SrtReader.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

// The lines of a text without their line breaks (CR LF, LF or a lone CR).
// The views point into the text, so a line's offset in it is known.
std::vector<QStringView> SplitLines(QStringView text);

// One cue as everything past the reader takes it: where the reader found it
// and its times in milliseconds (TextCue), its number and its text lines
// joined by CR LF, as players take them. A fix of its times changes the
// times and leaves the places where it was read.
struct Cue : TextCue {
    std::optional<qint64> number;  // absent without a number line, or with one that holds no number
    QString text;

    // A cue read from nowhere: the line being typed, shown as the cue it will become.
    static Cue timed(qint64 startMs, qint64 endMs, QString text);

    qint64 durationMs() const { return endMs - startMs; }
    // The text lines; none for an empty text.
    QStringList lines() const;
    // Number, times and text alike, wherever they were read.
    bool sameContent(const Cue& other) const;
    bool operator==(const Cue&) const = default;
};

// The cue ReadSrt found as `read` in `documentText`.
Cue CueOf(QStringView documentText, const TextCue& read);

// The cues of a reading of the text (SrtReader.h says what a cue is), in
// document order. A block that is no cue and the blank lines before it are
// part of the text of the cue above, as a cue text with an empty line in it
// would be; before the first cue they are left out. Blank lines closing a
// cue's text are not part of it.
std::vector<Cue> CuesOf(QStringView documentText, const SrtReading& reading);

// RereadAround for the cues of a reading and the blocks it read as no cue,
// held apart: the cues not read again keep their number and text.
RereadCues RereadAround(std::vector<Cue>& cues, std::vector<TextSpan>& unread, QStringView text, qsizetype position,
                        qsizetype removed, qsizetype added);

// CuesOf a fresh reading, made as the text is read: no reading is held
// beside them. The blocks read as no cue go to `unread` when given.
std::vector<Cue> ReadCues(QStringView documentText, std::vector<TextSpan>* unread = nullptr);
