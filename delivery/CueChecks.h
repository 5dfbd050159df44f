#pragma once

#include "delivery/RuleSet.h"
#include "document/Cue.h"

#include <QString>
#include <limits>
#include <vector>

// The rules a cue can break. Overlaps, cues out of time order and cues that
// end before they start are problems under every rule set.
enum class Rule {
    ReadingSpeed,   // characters per second
    LineLength,     // characters in its longest line
    LineCount,      // lines
    TooShort,       // duration, ms
    TooLong,        // duration, ms
    GapTooSmall,    // ms between the cue before and this one
    Overlap,        // ms this cue starts before the one before ends
    OutOfOrder,     // ms this cue starts before the one before starts
    EndBeforeStart, // ms its end lies before its start
};

// The rule's name as the command line writes it, e.g. "reading-speed".
QString RuleName(Rule rule);

struct CueProblem {
    qsizetype cue = 0;  // index in the list
    Rule rule = Rule::ReadingSpeed;
    double value = 0;   // in the unit the rule says
    double limit = 0;   // 0 for the rules every cue keeps
    bool operator==(const CueProblem&) const = default;
};

// The problems of cues [first, last] (indexes, clamped to the list): each
// cue with its own figures and with the cue before it. After a change to
// one cue, checking it and the one after it finds all that changed.
std::vector<CueProblem> CheckCues(const std::vector<Cue>& cues, const RuleSet& rules, double fps,
                                  qsizetype first = 0, qsizetype last = std::numeric_limits<qsizetype>::max() - 1);

// "24.5 (at most 20)": the value in the rule's unit, for the command line.
QString ProblemValueText(const CueProblem& problem);
