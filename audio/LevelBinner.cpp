/*
 * Walks along the sample timeline and closes a bin whenever its end is reached. Gaps between
 * frames count as silence and overlaps are skipped, so the position follows the frames' own sample
 * numbers. The unfinished bin carries over from one call to the next.
 */
#include "audio/LevelBinner.h"

#include "audio/AudioEnvelope.h"

#include <algorithm>

LevelBinner::LevelBinner(int sampleRate)
    : sampleRate_(std::max(sampleRate, 1))
{
    restartAt(0);
}

void LevelBinner::restartAt(int bin)
{
    bin_ = bin;
    nextSample_ = binStart(bin);
    binEnd_ = binStart(bin + 1);
    sumOfSquares_ = 0.0;
    count_ = 0;
}

std::int64_t LevelBinner::binStart(int bin) const
{
    // Widened before multiplying: at 44100 Hz a 32-bit product would overflow after about eight
    // minutes. At 22050 Hz bins 1 and 2 start at samples 221 and 441.
    const std::int64_t scaled = static_cast<std::int64_t>(bin) * sampleRate_;
    return (scaled + AudioEnvelope::BinsPerSecond - 1) / AudioEnvelope::BinsPerSecond;
}

void LevelBinner::finishBin(BinRun& run)
{
    run.levels.push_back(AudioEnvelope::levelDb(count_ ? sumOfSquares_ / count_ : 0.0));
    restartAt(bin_ + 1);
}

void LevelBinner::addSilenceUntil(std::int64_t sample, BinRun& run)
{
    while (nextSample_ < sample) {
        const std::int64_t upTo = std::min(binEnd_, sample);
        // Silence raises the count but not the sum, so it lowers the level of a partly silent bin.
        count_ += upTo - nextSample_;
        nextSample_ = upTo;
        if (nextSample_ == binEnd_)
            finishBin(run);
    }
}

BinRun LevelBinner::add(const DecodedSamples& decoded)
{
    BinRun run{bin_, {}};
    addSilenceUntil(decoded.firstSample, run);
    const std::int64_t skipped = std::max<std::int64_t>(nextSample_ - decoded.firstSample, 0);
    // The limit lets a frame that ends before the wanted position be dropped whole.
    for (auto sample = decoded.samples.begin() + std::min<std::int64_t>(skipped, decoded.samples.size());
         sample != decoded.samples.end(); ++sample) {
        sumOfSquares_ += static_cast<double>(*sample) * *sample;
        ++count_;
        if (++nextSample_ == binEnd_)
            finishBin(run);
    }
    return run;
}

BinRun LevelBinner::flush()
{
    BinRun run{bin_, {}};
    if (count_ > 0)
        finishBin(run);
    return run;
}
