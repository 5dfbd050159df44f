#pragma once

#include "document/SrtReader.h"

#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

// A cue as delivery rules see it: its number line, its times and its text
// lines, held apart from the document text so that a fix can give new cues.
struct TimedCue {
    std::optional<qint64> number;  // absent when the block has no number line
    qint64 startMs = 0;
    qint64 endMs = 0;
    QStringList lines;

    qint64 durationMs() const { return endMs - startMs; }
    bool operator==(const TimedCue&) const = default;
};

// The cues of a reading of the document text, in document order.
std::vector<TimedCue> TimedCues(QStringView documentText, const SrtReading& reading);
TimedCue TimedCueOf(QStringView documentText, const TextCue& cue);
