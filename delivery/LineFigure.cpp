/*
 * Measures typed lines by their reading length and holds the speed and the longest line against
 * the rule set's limits.
 */
#include "delivery/LineFigure.h"

#include "delivery/ReadingLength.h"

#include <algorithm>

LineFigure FigureOfLine(const QStringList& lines, qint64 segmentMs, const RuleSet& rules)
{
    LineFigure figure;
    int total = 0;
    for (const QString& line : lines) {
        const int length = ReadingLength(line);
        figure.lineLengths.push_back(length);
        total += length;
        figure.longestLine = std::max(figure.longestLine, length);
    }
    if (segmentMs > 0)
        figure.charsPerSecond = total * 1000.0 / double(segmentMs);
    // 24 characters over 1500 ms make 16 a second. Exactly at the limit is not over, and an unset
    // limit flags nothing.
    figure.speedOver = rules.maxCharsPerSecond && figure.charsPerSecond > *rules.maxCharsPerSecond;
    figure.lineOver = rules.maxCharsPerLine && figure.longestLine > *rules.maxCharsPerLine;
    return figure;
}
