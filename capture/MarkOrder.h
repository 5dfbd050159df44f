#pragma once

#include "document/Timecode.h"

#include <QString>

// A cue must show for some time, so its end comes after its start. Texts
// that are no times are judged where they are read.
inline bool EndsAfterStart(const QString& start, const QString& end)
{
    const auto startMs = TimecodeMilliseconds(start);
    const auto endMs = TimecodeMilliseconds(end);
    return !startMs || !endMs || *endMs > *startMs;
}
