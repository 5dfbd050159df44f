/*
 * Looks for an edge up to the key time, first in `speech`, then over the same window in `voice`,
 * and falls back to arithmetic on the key time.
 */
#include "audio/MarkRule.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<double> edgeIn(const SpeechRegions& regions, MarkKind kind, double from, double to)
{
    return kind == MarkKind::Start ? regions.latestOnset(from, to) : regions.latestEnd(from, to);
}

} // namespace

Mark markTime(double keySeconds, MarkKind kind, const MarkSettings& settings, const SpeechRegions& speech,
              double lowerBound, const SpeechRegions& voice)
{
    const double bound = std::max(lowerBound, 0.0);
    if (settings.snapToSpeech) {
        const double from = std::max(keySeconds - settings.snapWindowMs / 1000.0, bound);
        if (const auto found = edgeIn(speech, kind, from, keySeconds))
            return {*found, true};
        if (const auto found = edgeIn(voice, kind, from, keySeconds))
            return {*found, true};
    }
    const double offset = keySeconds - settings.reactionOffsetMs / 1000.0;
    // The outer min comes last, so the key time wins over a later bound: key 10.0 with bound 10.5
    // gives 10.0.
    return {std::min(keySeconds, std::max(offset, bound)), false};
}
