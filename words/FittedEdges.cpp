#include "words/FittedEdges.h"

#include <cmath>

namespace {

// How far a loudness edge may lie from the aligned one and still be its edge.
constexpr double NearSeconds = 0.15;
// A mark at its key this far from the aligned edge is taken for wrong.
constexpr double FarSeconds = 0.15;
// A snapped end this far after the last word's end is wrong whatever the
// sound says there; the aligner takes a fading last sound for silence. A
// snapped end before the last word stays: over other voices the aligner may
// take another's word for it.
constexpr double FarAfterHeardEndSeconds = 0.45;
// How near the first word's start an onset must lie to move a snapped start.
constexpr double AgreeingOnsetSeconds = 0.06;
// Closer than this, a move is not worth an undo step.
constexpr double LeastMoveSeconds = 0.02;
// The aligner's first frame of a word lies this much before where its sound
// sets in, on the average of recorded sentences.
constexpr double StartLeadSeconds = 0.04;

std::optional<double> NearestEdge(double aligned, const SpeechRegions& speech, bool starts)
{
    std::optional<double> nearest;
    for (const SpeechRegion& region : speech.regions()) {
        if (starts ? !region.startKnown : !region.endKnown)
            continue;
        const double edge = starts ? region.start : region.end;
        if (std::abs(edge - aligned) <= NearSeconds && (!nearest || std::abs(edge - aligned) < std::abs(*nearest - aligned)))
            nearest = edge;
    }
    return nearest;
}

// Whether a mark is taken for wrong. A snapped end after the last word is
// when it lies far after it, or when the sound itself stops by the word.
bool Disagree(double mark, double aligned, bool heard, bool starts, const SpeechRegions& speech)
{
    if (!heard)
        return std::abs(mark - aligned) > FarSeconds;
    // Starts snap well already, and a voice over the line's own can draw the
    // aligner's first word onto it: a snapped start moves only to an onset
    // right at the first word.
    if (starts) {
        const std::optional<double> onset = NearestEdge(aligned, speech, true);
        return std::abs(mark - aligned) > FarSeconds && onset && std::abs(*onset - aligned) < AgreeingOnsetSeconds;
    }
    if (mark > aligned + FarAfterHeardEndSeconds)
        return true;
    const std::optional<double> soundEnd = NearestEdge(aligned, speech, false);
    return mark > aligned + FarSeconds && soundEnd && mark - *soundEnd > FarSeconds;
}

// Where the sound that holds the last word stops, when that is before the mark.
std::optional<double> SoundGoingOnStops(double aligned, double mark, const SpeechRegions& speech)
{
    for (const SpeechRegion& region : speech.regions())
        if (region.start <= aligned && aligned < region.end && region.endKnown && region.end < mark)
            return region.end;
    return std::nullopt;
}

std::optional<double> Fitted(double mark, bool heard, std::optional<double> aligned, const SpeechRegions& speech,
                             bool starts)
{
    if (!aligned || !Disagree(mark, *aligned, heard, starts, speech))
        return std::nullopt;
    std::optional<double> target = NearestEdge(*aligned, speech, starts);
    if (!target && !starts)
        target = SoundGoingOnStops(*aligned, mark, speech);
    if (!target)
        target = aligned;
    if (std::abs(*target - mark) < LeastMoveSeconds)
        return std::nullopt;
    return target;
}

} // namespace

FittedEdges FitEdgesToWords(const LineEdges& marks, const HeardEdges& heard, const SpeechRegions& speech)
{
    std::optional<double> start;
    if (heard.start)
        start = *heard.start + StartLeadSeconds;
    return {Fitted(marks.start, marks.startHeard, start, speech, true),
            Fitted(marks.end, marks.endHeard, heard.end, speech, false)};
}
