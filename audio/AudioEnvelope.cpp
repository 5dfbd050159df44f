/*
 * Keeps loudness per bin in parallel vectors that share one index, the media-wide bin number minus
 * firstBin_. Methods take media-wide numbers and do that conversion themselves, so an envelope
 * holding a later stretch is used just like one that starts at 0. knownCount_ runs alongside
 * known_ and has to follow each change to it, which lets callers read progress without a scan.
 */
#include "audio/AudioEnvelope.h"

#include <algorithm>
#include <cmath>

AudioEnvelope::AudioEnvelope(int binCount, int firstBin)
    : firstBin_(firstBin)
    , levels_(std::max(binCount, 0), SilenceDb)
    , known_(std::max(binCount, 0), Unknown)
{
}

AudioEnvelope AudioEnvelope::fromLevels(std::vector<float> levelsDb, int firstBin)
{
    AudioEnvelope envelope;
    envelope.firstBin_ = firstBin;
    envelope.known_.assign(levelsDb.size(), LevelOnly);
    // The size has to be read before the move on the next line empties levelsDb of its meaning.
    envelope.knownCount_ = static_cast<int>(levelsDb.size());
    envelope.levels_ = std::move(levelsDb);
    return envelope;
}

int AudioEnvelope::binAt(double seconds)
{
    // The small nudge keeps 1.23 s in bin 123 despite 1.23 * 100 = 122.999...
    return static_cast<int>(std::floor(seconds * BinsPerSecond + 1e-6));
}

double AudioEnvelope::secondsAt(int bin)
{
    return bin * BinSeconds;
}

float AudioEnvelope::levelDb(double meanSquare)
{
    // The logarithm of zero is minus infinity, so silence is answered here. Very faint sound is
    // raised to the same floor: 1e-12 would be -120 dB and becomes -100.
    if (meanSquare <= 0.0)
        return SilenceDb;
    return std::max(SilenceDb, static_cast<float>(10.0 * std::log10(meanSquare)));
}

bool AudioEnvelope::isKnown(int bin) const
{
    const int index = bin - firstBin_;
    // Unknown is the enumerator 0, so LevelOnly and WithDetail both read as true.
    return index >= 0 && index < binCount() && known_[index];
}

float AudioEnvelope::level(int bin) const
{
    return isKnown(bin) ? levels_[bin - firstBin_] : SilenceDb;
}

void AudioEnvelope::setLevel(int bin, float levelDb)
{
    const int index = bin - firstBin_;
    if (index < 0 || index >= binCount())
        return;
    levels_[index] = levelDb;
    // A bin may be written again, but it counts as known only once.
    if (!known_[index])
        ++knownCount_;
    // This also demotes a bin that had detail, since the old detail belongs to the level just
    // replaced.
    known_[index] = LevelOnly;
}

void AudioEnvelope::setLevel(int bin, float levelDb, const BinDetail& detail)
{
    const int index = bin - firstBin_;
    if (index < 0 || index >= binCount())
        return;
    // Runs first because it marks the bin LevelOnly; WithDetail is set once the detail is in
    // place.
    setLevel(bin, levelDb);
    details_.resize(levels_.size());
    details_[index] = detail;
    known_[index] = WithDetail;
}

std::optional<BinDetail> AudioEnvelope::detail(int bin) const
{
    const int index = bin - firstBin_;
    if (index < 0 || index >= binCount() || known_[index] != WithDetail)
        return std::nullopt;
    return details_[index];
}

float AudioEnvelope::quarterLevel(int bin, int quarter) const
{
    const auto known = detail(bin);
    return known ? known->quarterDb(quarter) : level(bin);
}

void AudioEnvelope::resize(int binCount)
{
    binCount = std::max(binCount, 0);
    // Must run before known_ is cut. Shrinking from 10 bins to 6 with one Unknown among the last
    // four takes 3 off the count.
    if (binCount < this->binCount())
        knownCount_ -= static_cast<int>(known_.end() - (known_.begin() + binCount)
                                        - std::count(known_.begin() + binCount, known_.end(), Unknown));
    levels_.resize(binCount, SilenceDb);
    known_.resize(binCount, Unknown);
    if (!details_.empty())
        details_.resize(binCount);
}

int AudioEnvelope::firstUnknown(int from) const
{
    // A start before the envelope searches from its first bin; one past the end finds nothing and
    // yields endBin().
    const int start = std::clamp(from - firstBin_, 0, binCount());
    const auto found = std::find(known_.begin() + start, known_.end(), Unknown);
    return firstBin_ + static_cast<int>(found - known_.begin());
}

bool AudioEnvelope::allKnown(int from, int to) const
{
    if (from < firstBin_ || to > endBin())
        return false;
    return firstUnknown(from) >= to;
}

AudioEnvelope AudioEnvelope::slice(int from, int to) const
{
    from = std::clamp(from, firstBin_, endBin());
    // Clamping against the adjusted `from` turns a reversed range into an empty slice.
    to = std::clamp(to, from, endBin());
    AudioEnvelope part;
    part.firstBin_ = from;
    part.levels_.assign(levels_.begin() + (from - firstBin_), levels_.begin() + (to - firstBin_));
    part.known_.assign(known_.begin() + (from - firstBin_), known_.begin() + (to - firstBin_));
    if (!details_.empty())
        part.details_.assign(details_.begin() + (from - firstBin_), details_.begin() + (to - firstBin_));
    part.knownCount_ = static_cast<int>(part.known_.size()
                                        - std::count(part.known_.begin(), part.known_.end(), Unknown));
    return part;
}
