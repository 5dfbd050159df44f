#pragma once

#include "audio/SpeechRegions.h"

enum class MarkKind { Start, End };

struct MarkSettings {
    bool snapToSpeech = false;
    int snapWindowMs = 600;
    int reactionOffsetMs = 0;
};

struct Mark {
    double seconds = 0.0;
    // True when the mark moved to a speech onset or end.
    bool snapped = false;
};

// Where a mark taken at `keySeconds` lands. A start snaps to the latest speech
// onset and an end to the latest speech end in the window before the key; the
// window never reaches below `lowerBound` (0, or for a start the previous
// cue's end). Where the loudness (`speech`) offers no clear edge there, the
// voice detector's (`voice`) decides. Otherwise the reaction offset is taken
// off, though never below the bound, and never moving the mark after the key.
Mark markTime(double keySeconds, MarkKind kind, const MarkSettings& settings, const SpeechRegions& speech,
              double lowerBound = 0.0, const SpeechRegions& voice = {});
