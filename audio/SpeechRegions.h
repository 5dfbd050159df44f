#pragma once

#include <optional>
#include <vector>

// A stretch of speech in media seconds. A side that lies at the edge of what
// was known (the speech was already going, or still going) is not a real
// onset or end, so the queries never offer it.
struct SpeechRegion {
    double start = 0.0;
    double end = 0.0;
    bool startKnown = true;
    bool endKnown = true;
    // Silence follows the end: nothing soft after it could be more of the line.
    bool endClear = true;

    bool operator==(const SpeechRegion&) const = default;
};

// Speech regions in time order, asked for the onset or end a mark may move to.
class SpeechRegions {
public:
    SpeechRegions() = default;
    explicit SpeechRegions(std::vector<SpeechRegion> regions);

    const std::vector<SpeechRegion>& regions() const { return regions_; }

    // The latest onset / end inside [from, to], if any. There is no end
    // while speech that began by `to` still goes on at `to`, nor when the
    // latest end is not clear.
    std::optional<double> latestOnset(double from, double to) const;
    std::optional<double> latestEnd(double from, double to) const;

private:
    std::vector<SpeechRegion> regions_;
};
