#pragma once

#include "delivery/TimedCue.h"

#include <QString>
#include <vector>

// An SRT file read for checking or exporting, in whatever encoding it is in.
struct CueFileReading {
    std::vector<TimedCue> cues;
    QString failure;  // why the file cannot be read as subtitles; empty when it was
};

// Refuses what is missing, no regular file, too large, binary, or text with
// no cue in it; an empty or blank file has no cues and is fine.
CueFileReading ReadCueFile(const QString& path);
