/*
 * Computes a running percentile of the levels, one value per bin, from a histogram that slides
 * along with the bin. noiseFloor moves both ends of the window forward only, adding and removing
 * levels as they pass. swingLiftedFloor runs it twice with different percentiles and raises the
 * first result by part of the distance between them.
 */
#include "audio/NoiseFloor.h"

#include "audio/AudioEnvelope.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Levels are counted in half-decibel steps from SilenceDb to 0 dBFS, so that a
// sliding window costs one add and one remove per bin.
constexpr float StepDb = 0.5f;
constexpr int Buckets = static_cast<int>(-AudioEnvelope::SilenceDb / StepDb) + 1;
// The floor changes slowly, so asking the histogram every 50 ms is plenty.
constexpr int QueryStride = 5;

int bucketOf(float levelDb)
{
    // Levels outside the range land in an end bucket, which keeps the index inside the array.
    const float clamped = std::clamp(levelDb, AudioEnvelope::SilenceDb, 0.0f);
    return static_cast<int>(std::lround((clamped - AudioEnvelope::SilenceDb) / StepDb));
}

class SlidingHistogram {
public:
    void add(float levelDb) { ++counts_[bucketOf(levelDb)], ++total_; }
    void remove(float levelDb) { --counts_[bucketOf(levelDb)], --total_; }

    float percentile(double fraction) const
    {
        // With 801 levels and 0.10 this asks for the 81st quietest. At least 1, or a zero fraction
        // would stop at the first bucket even when that is empty.
        const int wanted = std::max(1, static_cast<int>(std::ceil(fraction * total_)));
        int seen = 0;
        for (int bucket = 0; bucket < Buckets; ++bucket) {
            seen += counts_[bucket];
            if (seen >= wanted)
                return AudioEnvelope::SilenceDb + bucket * StepDb;
        }
        return 0.0f;
    }

private:
    std::array<int, Buckets> counts_{};
    int total_ = 0;
};

} // namespace

std::vector<float> noiseFloor(const std::vector<float>& levelsDb, const NoiseFloorSettings& settings)
{
    const int count = static_cast<int>(levelsDb.size());
    const int half = std::max(settings.windowBins / 2, 1);
    std::vector<float> floor(levelsDb.size(), AudioEnvelope::SilenceDb);
    SlidingHistogram window;
    int windowBegin = 0;
    int windowEnd = 0;
    float current = AudioEnvelope::SilenceDb;
    for (int bin = 0; bin < count; ++bin) {
        if (bin % QueryStride == 0) {
            const int wantedEnd = std::min(count, bin + half + 1);
            const int wantedBegin = std::max(0, bin - half);
            // Adding comes before removing, and the wanted begin never passes `bin`, so a level is
            // removed only after it was added and the window is never empty when queried.
            for (; windowEnd < wantedEnd; ++windowEnd)
                window.add(levelsDb[windowEnd]);
            for (; windowBegin < wantedBegin; ++windowBegin)
                window.remove(levelsDb[windowBegin]);
            current = window.percentile(settings.percentile);
        }
        floor[bin] = current;
    }
    return floor;
}

std::vector<float> swingLiftedFloor(const std::vector<float>& levelsDb, const NoiseFloorSettings& settings,
                                    double swingPercentile, float allowanceDb)
{
    std::vector<float> floor = noiseFloor(levelsDb, settings);
    const auto swing = noiseFloor(levelsDb, {settings.windowBins, swingPercentile});
    // A floor of -50 with a swing of -40 and an allowance of 3 rises by 7 to -43; a swing within
    // the allowance changes nothing.
    for (std::size_t bin = 0; bin < floor.size(); ++bin)
        floor[bin] += std::max(0.0f, swing[bin] - floor[bin] - allowanceDb);
    return floor;
}
