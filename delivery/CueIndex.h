#pragma once

#include "delivery/CueChecks.h"
#include "delivery/RuleSet.h"
#include "document/Cue.h"

#include <optional>
#include <span>
#include <vector>

// One reading of a document's cues together with the rules they break, so
// that whoever shows cues and problems shows one revision of both.
struct CueIndex {
    quint64 revision = 0;            // of the text it was read from; 0 before any
    std::vector<Cue> cues;           // in document order
    std::vector<CueProblem> problems;  // in cue order
    // The cues by start, ties in document order.
    std::vector<qsizetype> timeOrder;
    qint64 longestMs = 0;            // the longest cue's duration
    RuleSet rules;                   // the problems were checked by
    double fps = 0;

    std::span<const CueProblem> problemsOf(qsizetype cue) const;
    // The cue whose lines, from its time line on, hold `position` of the
    // text it was read from.
    std::optional<qsizetype> cueAt(qsizetype position) const;
    // The cues that show at some moment of [fromMs, toMs], in document
    // order, the order a renderer stacks them in.
    std::vector<qsizetype> cuesShowingWithin(qint64 fromMs, qint64 toMs) const;
    // The next cue after `after` (from the first when none) whose number is
    // `number`, going round the end: numbers start again at 1 each time a
    // video is opened, so several cues may hold one.
    std::optional<qsizetype> cueNumbered(qint64 number, std::optional<qsizetype> after) const;
    // The cue that shows at `ms` (the first in document order), or else the
    // first to start after it.
    std::optional<qsizetype> cueShowingOrNext(qint64 ms) const;
};

// The index of `cues`, its problems checked afresh.
CueIndex IndexCues(std::vector<Cue> cues, const RuleSet& rules, double fps);

// The index of `cues`, a new reading of the text `last` was read from:
// while the rules and the frame rate are the same, the cues alike at the
// front and at the back keep their problems, those at the back under their
// new indexes, and only the cues between and the first one after them (its
// gap to the one before may be new) are checked again.
CueIndex IndexCues(std::vector<Cue> cues, const RuleSet& rules, double fps, const CueIndex& last);

// The index of a document text read afresh, for whoever has only the text.
CueIndex IndexText(QStringView text, const RuleSet& rules, double fps);
