#pragma once

#include "delivery/RuleSet.h"
#include "document/Cue.h"

#include <vector>

// The timing figures a fix works to: the rule set's own, or for a rule set
// without them the usual ones (2 frames, 12 frames, 5/6 s).
struct TimingRules {
    int minGapFrames = 2;
    int chainFrames = 12;
    qint64 minDurationMs = 834;
    bool operator==(const TimingRules&) const = default;
};
TimingRules TimingRulesOf(const RuleSet& rules);

// How many cues each kind of change touched.
struct TimingFixReport {
    int reordered = 0;          // cues that moved to keep time order
    int overlapsResolved = 0;   // ended the minimum gap before the next cue
    int leftTooClose = 0;       // overlapping or too close, but starting too near the next cue's start to end earlier
    int gapsOpened = 0;         // gaps under the minimum widened to it
    int gapsClosed = 0;         // gaps up to the chaining figure closed to the minimum
    int cuesExtended = 0;       // too short, lengthened into free time
    int renumbered = 0;         // number lines written or changed
    bool operator==(const TimingFixReport&) const = default;
    bool changedAnything() const;
};

struct TimingFix {
    std::vector<Cue> cues;
    TimingFixReport report;
};

// The cues in time order (start, then the order they had), each lengthened
// to the minimum duration where free time allows (never closer than the
// minimum gap to the next cue), then ended the minimum gap before the next
// where it overlaps, comes closer or leaves a gap of the chaining figure or
// less, and numbered 1, 2, 3... Starts never move, so a cue stays where
// it is spoken. A cue that ends before it starts is left as it is.
TimingFix FixTiming(std::vector<Cue> cues, const TimingRules& rules, double fps);
