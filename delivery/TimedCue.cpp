/*
 * Copies cues out of a document text so that they can outlive it. A TextCue only marks positions,
 * so the text passed must be the one it was read from.
 */
#include "delivery/TimedCue.h"

TimedCue TimedCueOf(QStringView documentText, const TextCue& cue)
{
    TimedCue timed;
    if (cue.numberLine) {
        bool ok = false;
        const qint64 number =
            documentText.sliced(cue.numberLine->begin, cue.numberLine->size()).trimmed().toLongLong(&ok);
        // A number that does not parse, or overflows 64 bits, is left unset.
        if (ok)
            timed.number = number;
    }
    timed.startMs = cue.startMs;
    timed.endMs = cue.endMs;
    for (const QStringView line : CueTextLines(documentText, cue))
        timed.lines.append(line.toString());
    return timed;
}

std::vector<TimedCue> TimedCues(QStringView documentText, const SrtReading& reading)
{
    std::vector<TimedCue> cues;
    cues.reserve(reading.cues.size());
    for (const TextCue& cue : reading.cues)
        cues.push_back(TimedCueOf(documentText, cue));
    return cues;
}
