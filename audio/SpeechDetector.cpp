#include "audio/SpeechDetector.h"

#include "audio/BinSpans.h"
#include "audio/FineEdges.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// A soft last word after a short pause (a trailing "-s", a name said
// quietly) never reaches the on threshold, yet the line ends after it: each
// end moves past such runs that begin less than a pause after it.
void followTrailingWords(std::vector<BinSpan>& spans, const std::vector<BinSpan>& softRuns, int gapBins,
                         int wordBins)
{
    auto run = softRuns.begin();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        BinSpan& span = spans[i];
        const int limit = i + 1 < spans.size() ? spans[i + 1].begin : INT_MAX;
        while (run != softRuns.end() && run->begin < span.end)
            ++run;
        for (; run != softRuns.end() && run->begin - span.end < gapBins && run->end <= limit; ++run) {
            if (run->end - run->begin >= wordBins) {
                span.end = run->end;
                span.endKnown = run->endKnown;
            }
        }
    }
}

class StretchReader {
public:
    StretchReader(const SpeechDetectorSettings& settings, std::vector<float> levels)
        : settings_(settings)
        , levels_(std::move(levels))
        , floor_(swingLiftedFloor(levels_, settings.floor, settings.swingPercentile, settings.swingAllowanceDb))
    {
    }

    // Runs of bins at `aboveFloorDb` or more, bridging dips of up to
    // `closureBins`.
    std::vector<BinSpan> runsAbove(float aboveFloorDb, int closureBins) const
    {
        std::vector<BinSpan> runs;
        for (int bin = 0; bin < binCount(); ++bin) {
            if (levels_[bin] < floor_[bin] + aboveFloorDb)
                continue;
            if (!runs.empty() && bin - runs.back().end <= closureBins)
                runs.back().end = bin + 1;
            else
                runs.push_back({bin, bin + 1, bin > 0, true});
        }
        if (!runs.empty() && runs.back().end == binCount())
            runs.back().endKnown = false;
        return runs;
    }

    // Hysteresis: a region opens at the on threshold and reaches out, both
    // ways, as far as the level stays at the off threshold.
    std::vector<BinSpan> loudSpans() const
    {
        std::vector<BinSpan> spans;
        const int count = static_cast<int>(levels_.size());
        int bin = 0;
        while (bin < count) {
            if (levels_[bin] < onThreshold(bin)) {
                ++bin;
                continue;
            }
            const int earliest = spans.empty() ? 0 : spans.back().end;
            int begin = bin;
            while (begin > earliest && levels_[begin - 1] >= offThreshold(begin - 1))
                --begin;
            int end = bin + 1;
            while (end < count && levels_[end] >= offThreshold(end))
                ++end;
            spans.push_back({begin, end, begin > 0, end < count});
            bin = end;
        }
        return spans;
    }

private:
    float onThreshold(int bin) const
    {
        return std::max(floor_[bin] + settings_.onAboveFloorDb, settings_.quietestOnDb);
    }

public:
    float offThreshold(int bin) const
    {
        const float hysteresis = settings_.onAboveFloorDb - settings_.offAboveFloorDb;
        return std::max(floor_[bin] + settings_.offAboveFloorDb, settings_.quietestOnDb - hysteresis);
    }

    // Where inside its first bin the sound set in: a bin half as loud as the
    // next one was silent for its first half.
    double onsetBins(int bin) const
    {
        if (bin + 1 >= static_cast<int>(levels_.size()))
            return bin;
        return bin + 1.0 - powerRatio(bin, bin + 1);
    }

    int binCount() const { return static_cast<int>(levels_.size()); }

    // Whether the voice stays down after `end` for as long as a pause inside
    // a line may last: soft sound there (a quiet last word, a swell of music
    // covering it) leaves the end in doubt.
    bool quietAfter(int end) const
    {
        const int last = std::min(binCount(), end + binsOf(settings_.minimumGapMs));
        int loud = 0;
        for (int bin = end; bin < last; ++bin)
            loud += levels_[bin] >= offThreshold(bin);
        return loud < binsOf(settings_.doubtfulSoundMs);
    }

    // Where inside its last bin (exclusive `end`) the sound stopped.
    double endBins(int end) const
    {
        if (end < 2)
            return end;
        return end - 1.0 + powerRatio(end - 1, end - 2);
    }

private:
    double powerRatio(int bin, int reference) const
    {
        return std::clamp(std::pow(10.0, (levels_[bin] - levels_[reference]) / 10.0), 0.0, 1.0);
    }

    const SpeechDetectorSettings& settings_;
    std::vector<float> levels_;
    std::vector<float> floor_;
};

} // namespace

SpeechDetector::SpeechDetector(SpeechDetectorSettings settings)
    : settings_(settings)
{
}

SpeechRegions SpeechDetector::detect(const AudioEnvelope& envelope) const
{
    std::vector<SpeechRegion> regions;
    int bin = envelope.firstBin();
    while (bin < envelope.endBin()) {
        if (!envelope.isKnown(bin)) {
            ++bin;
            continue;
        }
        const int stretchBegin = bin;
        const int stretchEnd = std::min(envelope.firstUnknown(bin), envelope.endBin());
        std::vector<float> levels;
        levels.reserve(stretchEnd - stretchBegin);
        for (int i = stretchBegin; i < stretchEnd; ++i)
            levels.push_back(envelope.level(i));

        const StretchReader reader(settings_, std::move(levels));
        auto spans = reader.loudSpans();
        spans = mergeCloserThan(spans, binsOf(settings_.closureMs));
        spans = dropShorterThan(spans, binsOf(settings_.minimumSpeechMs));
        spans = mergeCloserThan(spans, binsOf(settings_.minimumGapMs));
        followTrailingWords(spans, reader.runsAbove(settings_.trailingAboveFloorDb, binsOf(settings_.trailingDipMs)),
                            binsOf(settings_.minimumGapMs), binsOf(settings_.trailingWordMs));
        for (const BinSpan& span : spans) {
            // Bin 0 is the start of the media, so speech there starts there.
            const bool startKnown = span.startKnown || stretchBegin == 0;
            const double begin = span.startKnown
                ? fineOnsetBins(envelope, stretchBegin + span.begin, reader.offThreshold(span.begin))
                      .value_or(stretchBegin + reader.onsetBins(span.begin))
                : stretchBegin + span.begin;
            const double end = stretchBegin + (span.endKnown ? reader.endBins(span.end) : span.end);
            regions.push_back({begin * AudioEnvelope::BinSeconds, end * AudioEnvelope::BinSeconds, startKnown,
                               span.endKnown,
                               !span.endKnown || reader.quietAfter(span.end)});
        }
        bin = stretchEnd;
    }
    return SpeechRegions(std::move(regions));
}
