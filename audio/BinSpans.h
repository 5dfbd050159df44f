#pragma once

#include <vector>

// Bins [begin, end) of one stretch of sound, and whether its sides are real
// or the edge of what is known.
struct BinSpan {
    int begin = 0;
    int end = 0;
    bool startKnown = true;
    bool endKnown = true;
};

int binsOf(int milliseconds);
std::vector<BinSpan> mergeCloserThan(const std::vector<BinSpan>& spans, int gapBins);
std::vector<BinSpan> dropShorterThan(const std::vector<BinSpan>& spans, int lengthBins);
