#pragma once

#include "document/Cue.h"

#include <QString>
#include <optional>
#include <vector>

// An SRT file read for checking or exporting, in whatever encoding it is in.
// Both readings refuse what is missing, no regular file, too large, binary,
// or text with no cue in it; an empty or blank file has no cues and is fine.

// Its whole text, for reading its cues where they lie; check the text's cues
// with WhyNoCues.
struct CueFileText {
    QString text;
    QString failure;  // why the file cannot be read as subtitles; empty when it was
};
CueFileText ReadCueFileText(const QString& path);

// Why a text in which `cueCount` cues were read is refused; nothing when it
// has cues or is blank.
std::optional<QString> WhyNoCues(QStringView text, qsizetype cueCount);

// Its cues, held apart from the text.
struct CueFileReading {
    std::vector<Cue> cues;
    QString failure;
};
CueFileReading ReadCueFile(const QString& path);
