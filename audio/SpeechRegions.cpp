/*
 * Sorts speech regions by start once, at construction; both queries rely on that order to stop
 * early. The onset search walks back from the last region, the end search forward from the first.
 */
#include "audio/SpeechRegions.h"

#include <algorithm>

SpeechRegions::SpeechRegions(std::vector<SpeechRegion> regions)
    : regions_(std::move(regions))
{
    std::sort(regions_.begin(), regions_.end(),
              [](const SpeechRegion& a, const SpeechRegion& b) { return a.start < b.start; });
}

std::optional<double> SpeechRegions::latestOnset(double from, double to) const
{
    for (auto region = regions_.rbegin(); region != regions_.rend(); ++region) {
        if (region->start < from)
            break;
        if (region->startKnown && region->start <= to)
            return region->start;
    }
    return std::nullopt;
}

std::optional<double> SpeechRegions::latestEnd(double from, double to) const
{
    std::optional<double> latest;
    // Later regions override earlier ones: for [1, 5], a clear end at 2 followed by an unclear one
    // at 4 gives nothing, not 2.
    for (const SpeechRegion& region : regions_) {
        if (region.start > to)
            break;
        // Speech still going at `to` ends after it, whatever paused before.
        if (!region.endKnown || region.end > to)
            latest.reset();
        else if (region.end >= from)
            latest = region.endClear ? std::optional(region.end) : std::nullopt;
    }
    return latest;
}
