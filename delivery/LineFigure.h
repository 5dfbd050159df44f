#pragma once

#include "delivery/RuleSet.h"

#include <QStringList>
#include <vector>

// What the window shows beside a line while it is typed: how fast it must be
// read over its marked segment and how long its longest line is, each
// flagged when over the rule set's limit.
struct LineFigure {
    double charsPerSecond = 0;  // 0 without a segment or text
    bool speedOver = false;
    int longestLine = 0;
    bool lineOver = false;
    std::vector<int> lineLengths;  // each line's, in reading characters
    bool operator==(const LineFigure&) const = default;
};

LineFigure FigureOfLine(const QStringList& lines, qint64 segmentMs, const RuleSet& rules);
