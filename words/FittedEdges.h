#pragma once

#include "audio/SpeechRegions.h"

#include <optional>

// A committed line's edges, in media seconds, and whether each was placed
// on an edge the loudness showed rather than left at its key.
struct LineEdges {
    double start = 0.0;
    double end = 0.0;
    bool startHeard = false;
    bool endHeard = false;
};

// Where the words of a line were heard: its first word's start and its last
// word's end, each absent when its word could not be placed.
struct HeardEdges {
    std::optional<double> start;
    std::optional<double> end;
};

// Where a line's edges go once its words have been heard. A mark the
// aligned edge confirms stays, and so does a start that snapped unless an
// onset lies right at the first word, and an end that snapped unless it lies
// well after the last word, or after it where the sound stops by the word:
// the aligner's edges are the words' only to
// within a few frames, and its ends come early on a fading last sound. A
// mark that moves goes to the loudness edge (`speech`) nearest the aligned
// one when there is one close; an end whose last word lies inside sound that
// goes on, to where that sound stops before the mark; else to the aligned
// edge itself. An edge that stays is absent.
struct FittedEdges {
    std::optional<double> start;
    std::optional<double> end;
};

FittedEdges FitEdgesToWords(const LineEdges& marks, const HeardEdges& heard, const SpeechRegions& speech);
