#include "audio/VoiceDetector.h"

#include "audio/BinSpans.h"
#include "audio/FineEdges.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::vector<float> liftedFloor(const std::vector<float>& levels, const VoiceDetectorSettings& settings)
{
    return swingLiftedFloor(levels, settings.floor, settings.swingPercentile, settings.swingAllowanceDb);
}

// A band's floor over the last second or so as well: a voice comes and goes
// with its syllables, a swell (a passing car) rises and falls slowly.
std::vector<float> bandFloor(const std::vector<float>& levels, const VoiceDetectorSettings& settings)
{
    std::vector<float> floor = liftedFloor(levels, settings);
    const auto recent = noiseFloor(levels, settings.syllableFloor);
    for (std::size_t bin = 0; bin < floor.size(); ++bin)
        floor[bin] = std::max(floor[bin], recent[bin]);
    return floor;
}

// How many bands stand lit in each bin, and of them how many of the top ones.
struct LitBands {
    std::vector<int> all;
    std::vector<int> top;
};

LitBands litBands(const AudioEnvelope& envelope, int from, int to, const VoiceDetectorSettings& settings)
{
    LitBands lit{std::vector<int>(to - from, 0), std::vector<int>(to - from, 0)};
    const int firstTop = BinDetail::Bands - settings.fricativeBands;
    for (int band = 0; band < BinDetail::Bands; ++band) {
        std::vector<float> levels;
        levels.reserve(to - from);
        for (int bin = from; bin < to; ++bin)
            levels.push_back(envelope.detail(bin)->bandDb(band));
        const std::vector<float> floor = bandFloor(levels, settings);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const bool isLit = levels[i] >= floor[i] + settings.litAboveFloorDb
                && levels[i] >= envelope.level(from + static_cast<int>(i)) - settings.litBelowLoudnessDb;
            lit.all[i] += isLit;
            lit.top[i] += isLit && band >= firstTop;
        }
    }
    return lit;
}

// The top bands lit and hardly any below them: a drum's snap and its tail
// light the low bands too.
bool fricative(const LitBands& lit, int bin, const VoiceDetectorSettings& settings)
{
    return lit.top[bin] >= settings.litFricativeBands && lit.all[bin] - lit.top[bin] <= settings.litBelowFricative;
}

bool burst(const LitBands& lit, int bin, const VoiceDetectorSettings& settings)
{
    return bin >= 0 && bin < static_cast<int>(lit.all.size()) && lit.all[bin] >= settings.onBands;
}

std::vector<BinSpan> voicedSpans(const LitBands& lit, const VoiceDetectorSettings& settings)
{
    std::vector<BinSpan> spans;
    const int count = static_cast<int>(lit.all.size());
    for (int bin = 0; bin < count; ++bin) {
        if (lit.all[bin] < settings.onBands)
            continue;
        if (!spans.empty() && spans.back().end == bin)
            spans.back().end = bin + 1;
        else
            spans.push_back({bin, bin + 1, bin > 0, true});
    }
    if (!spans.empty() && spans.back().end == count)
        spans.back().endKnown = false;
    return spans;
}

// A voice begins with its fricative and ends after it, where the top bands
// alone are lit: as far as `fricativeMs` out, never into the next voice.
void reachOverFricatives(std::vector<BinSpan>& spans, const LitBands& lit, const VoiceDetectorSettings& settings)
{
    const int count = static_cast<int>(lit.all.size());
    const int reach = binsOf(settings.fricativeMs);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        BinSpan& span = spans[i];
        const int earliest = std::max({0, span.begin - reach, i > 0 ? spans[i - 1].end : 0});
        while (span.startKnown && span.begin > earliest && fricative(lit, span.begin - 1, settings))
            --span.begin;
        const int latest = std::min({count, span.end + reach, i + 1 < spans.size() ? spans[i + 1].begin : count});
        while (span.endKnown && span.end < latest && fricative(lit, span.end, settings))
            ++span.end;
    }
}

bool quietAfter(const LitBands& lit, int end, const VoiceDetectorSettings& settings)
{
    const int last = std::min(static_cast<int>(lit.all.size()), end + binsOf(settings.minimumGapMs));
    int voiced = 0;
    for (int bin = end; bin < last; ++bin)
        voiced += lit.all[bin] >= settings.onBands;
    return voiced < binsOf(settings.doubtfulSoundMs);
}

std::vector<std::pair<int, int>> detailedStretches(const AudioEnvelope& envelope)
{
    std::vector<std::pair<int, int>> stretches;
    int bin = envelope.firstBin();
    while (bin < envelope.endBin()) {
        if (!envelope.detail(bin)) {
            ++bin;
            continue;
        }
        const int from = bin;
        while (bin < envelope.endBin() && envelope.detail(bin))
            ++bin;
        stretches.emplace_back(from, bin);
    }
    return stretches;
}

} // namespace

VoiceDetector::VoiceDetector(VoiceDetectorSettings settings)
    : settings_(settings)
{
}

SpeechRegions VoiceDetector::detect(const AudioEnvelope& envelope) const
{
    std::vector<SpeechRegion> regions;
    for (const auto& [from, to] : detailedStretches(envelope)) {
        const SpeechRegions found = detectStretch(envelope, from, to);
        regions.insert(regions.end(), found.regions().begin(), found.regions().end());
    }
    return SpeechRegions(std::move(regions));
}

SpeechRegions VoiceDetector::widen(const SpeechRegions& loudness, const AudioEnvelope& envelope) const
{
    std::vector<SpeechRegion> regions = loudness.regions();
    for (const auto& [from, to] : detailedStretches(envelope))
        widenInStretch(regions, envelope, from, to);
    return SpeechRegions(std::move(regions));
}

void VoiceDetector::widenInStretch(std::vector<SpeechRegion>& regions, const AudioEnvelope& envelope, int from,
                                   int to) const
{
    const LitBands lit = litBands(envelope, from, to, settings_);
    std::vector<float> loudness;
    for (int bin = from; bin < to; ++bin)
        loudness.push_back(envelope.level(bin));
    const std::vector<float> plainFloor = noiseFloor(loudness, settings_.floor);
    const std::vector<float> swingingFloor = liftedFloor(loudness, settings_);
    // Over a bed that swings (music, traffic) soft sound near an edge is as
    // likely the bed's: only a steady bed leaves a fricative to be heard.
    const auto steadyAt = [&](int bin) {
        const int index = std::clamp(bin - from, 0, to - from - 1);
        return swingingFloor[index] - plainFloor[index] < settings_.steadyBedSwingDb;
    };
    const int reach = binsOf(settings_.fricativeMs);
    const auto isFricative = [&](int bin) { return bin >= from && bin < to && fricative(lit, bin - from, settings_); };
    // Soft sound that follows a burst is its tail.
    const auto isBurst = [&](int bin) { return burst(lit, bin - from, settings_); };
    // A voice already going where the loudness starts (a voice under a hiss
    // rises above it in its own bands first) starts the region.
    const SpeechRegions voice = detectStretch(envelope, from, to);
    const auto voiceOnsetBefore = [&](double seconds) -> std::optional<double> {
        for (const SpeechRegion& going : voice.regions())
            if (going.startKnown && going.start < seconds && going.end > seconds)
                return going.start;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < regions.size(); ++i) {
        SpeechRegion& region = regions[i];
        const int first = AudioEnvelope::binAt(region.start);
        if (!region.startKnown || first < from || first >= to || !steadyAt(first))
            continue;
        const int earliest = std::max(first - reach, i > 0 ? AudioEnvelope::binAt(regions[i - 1].end) + 1 : from);
        int begin = first;
        while (begin > earliest && isFricative(begin - 1))
            --begin;
        const double loudStart = region.start;
        if (begin < first && !isBurst(begin - 1))
            region.start = AudioEnvelope::secondsAt(begin);
        if (const auto onset = voiceOnsetBefore(loudStart); onset && *onset >= AudioEnvelope::secondsAt(earliest))
            region.start = std::min(region.start, *onset);
    }
}

SpeechRegions VoiceDetector::detectStretch(const AudioEnvelope& envelope, int from, int to) const
{
    const LitBands lit = litBands(envelope, from, to, settings_);
    std::vector<float> loudness;
    for (int bin = from; bin < to; ++bin)
        loudness.push_back(envelope.level(bin));
    const std::vector<float> loudnessFloor = noiseFloor(loudness, settings_.floor);
    const auto edgeThreshold = [&](int index) { return loudnessFloor[index] + settings_.edgeAboveFloorDb; };

    auto spans = voicedSpans(lit, settings_);
    spans = mergeCloserThan(spans, binsOf(settings_.closureMs));
    // Unlike a loud span, a short voice at the edge of what is known is dropped
    // too: it is most often the tail of a beat.
    std::erase_if(spans, [&](const BinSpan& span) { return span.end - span.begin < binsOf(settings_.minimumVoiceMs); });
    spans = mergeCloserThan(spans, binsOf(settings_.minimumGapMs));
    reachOverFricatives(spans, lit, settings_);
    std::vector<SpeechRegion> regions;
    for (const BinSpan& span : spans) {
        const int begin = from + span.begin;
        const int end = from + span.end;
        const double start = span.startKnown
            ? fineOnsetBins(envelope, begin, edgeThreshold(span.begin)).value_or(begin)
            : begin;
        const double stop = span.endKnown
            ? fineEndBins(envelope, end, edgeThreshold(span.end - 1)).value_or(end)
            : end;
        regions.push_back({start * AudioEnvelope::BinSeconds, stop * AudioEnvelope::BinSeconds,
                           span.startKnown || from == 0, span.endKnown,
                           !span.endKnown || quietAfter(lit, span.end, settings_)});
    }
    return SpeechRegions(std::move(regions));
}
