#pragma once

#include "document/SrtReader.h"

#include <QString>
#include <QStringView>
#include <vector>

// The cues of a subtitle document as players take them.

// The lines of a text without their line breaks (CR LF, LF or a lone CR).
// The views point into the text, so a line's offset in it is known.
std::vector<QStringView> SplitLines(QStringView text);

// One cue as players read it: times in seconds, text lines joined by CR LF.
struct SrtCue {
    double start = 0;
    double end = 0;
    QString text;
    bool operator==(const SrtCue&) const = default;
};

// The cues of a reading of the text (SrtReader.h says what a cue is), in
// document order. A block that is no cue and the blank lines before it are
// part of the text of the cue above, as a cue text with an empty line in it
// would be; before the first cue they are left out. Blank lines closing a
// cue's text are not part of it.
std::vector<SrtCue> PlayerCues(QStringView documentText, const SrtReading& reading);

// PlayerCues of `reading` after RereadAround gave it `reread` from the
// reading whose player cues were `before`: the cues it did not read again are
// taken from `before`, their texts shared.
std::vector<SrtCue> PlayerCues(QStringView documentText, const SrtReading& reading, RereadCues reread,
                               const std::vector<SrtCue>& before);

// PlayerCues of a fresh reading.
std::vector<SrtCue> ReadCues(const QString& documentText);
