/*
 * Looks back from the key press for a speech edge and falls back to the fixed reaction offset when
 * there is none.
 */
#include "audio/MarkRule.h"

#include <algorithm>

Mark markTime(double keySeconds, MarkKind kind, const MarkSettings& settings, const SpeechRegions& speech,
              double lowerBound)
{
    const double bound = std::max(lowerBound, 0.0);
    if (settings.snapToSpeech) {
        const double from = std::max(keySeconds - settings.snapWindowMs / 1000.0, bound);
        const auto found = kind == MarkKind::Start ? speech.latestOnset(from, keySeconds)
                                                   : speech.latestEnd(from, keySeconds);
        if (found)
            return {*found, true};
    }
    const double offset = keySeconds - settings.reactionOffsetMs / 1000.0;
    // Key 5.0 s and offset 300 ms give 4.7 s; a bound of 4.9 gives 4.9, and a bound of 5.2 gives
    // 5.0, the key itself.
    return {std::min(keySeconds, std::max(offset, bound)), false};
}
