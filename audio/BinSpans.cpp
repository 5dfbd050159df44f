/*
 * Converts milliseconds to bins and tidies lists of spans into new lists; merging expects spans in
 * order of time.
 */
#include "audio/BinSpans.h"

#include <algorithm>
#include <iterator>

int binsOf(int milliseconds)
{
    // Rounds to the nearest bin: 14 ms gives 1, 15 ms gives 2.
    return (milliseconds + 5) / 10;
}

std::vector<BinSpan> mergeCloserThan(const std::vector<BinSpan>& spans, int gapBins)
{
    std::vector<BinSpan> merged;
    for (const BinSpan& span : spans) {
        // With gapBins 3, [0, 5) and [7, 9) become [0, 9); a gap of exactly 3 stays open.
        if (!merged.empty() && span.begin - merged.back().end < gapBins) {
            merged.back().end = span.end;
            merged.back().endKnown = span.endKnown;
        } else {
            merged.push_back(span);
        }
    }
    return merged;
}

std::vector<BinSpan> dropShorterThan(const std::vector<BinSpan>& spans, int lengthBins)
{
    std::vector<BinSpan> kept;
    // A span cut off by the edge of what is known may be longer than it looks.
    std::copy_if(spans.begin(), spans.end(), std::back_inserter(kept), [&](const BinSpan& span) {
        return span.end - span.begin >= lengthBins || !span.startKnown || !span.endKnown;
    });
    return kept;
}
