/*
 * Turns decoded frames of varying length into bins of level, quarters and bands. nextSample_ is
 * the media position expected next: add() fills gaps before it with silence and skips overlaps, so
 * bins stay tied to media time. addSample() closes quarters and bins as their ends are reached,
 * and a bin may span several frames.
 */
#include "audio/LevelBinner.h"

#include "audio/AudioEnvelope.h"

#include <algorithm>

LevelBinner::LevelBinner(int sampleRate)
    : sampleRate_(std::max(sampleRate, 1))
    , bands_(sampleRate_)
{
    restartAt(0);
}

void LevelBinner::restartAt(int bin)
{
    openBin(bin);
    nextSample_ = binBegin_;
    bands_.clear();
    // openBin() leaves the quarter sums alone, so a quarter broken off by a seek has to be cleared
    // here.
    quarterSum_ = 0.0;
    quarterCount_ = 0;
}

void LevelBinner::openBin(int bin)
{
    bin_ = bin;
    binBegin_ = binStart(bin);
    binEnd_ = binStart(bin + 1);
    sumOfSquares_ = 0.0;
    count_ = 0;
    quarter_ = 0;
    quarterEnd_ = quarterEnd(0);
}

std::int64_t LevelBinner::binStart(int bin) const
{
    const std::int64_t scaled = static_cast<std::int64_t>(bin) * sampleRate_;
    // Rounds up to the first sample at or after the bin's time. At 22050 Hz bins 1 and 2 start at
    // samples 221 and 441, so lengths vary by one without drifting.
    return (scaled + AudioEnvelope::BinsPerSecond - 1) / AudioEnvelope::BinsPerSecond;
}

std::int64_t LevelBinner::quarterEnd(int quarter) const
{
    // A bin of 441 samples has its quarters end at 110, 220, 330 and 441.
    return binBegin_ + (binEnd_ - binBegin_) * (quarter + 1) / BinDetail::Quarters;
}

void LevelBinner::finishBin(BinRun& run)
{
    // Usually only the last quarter is left; after an early flush, quarters without samples are
    // stored as silence.
    for (; quarter_ < BinDetail::Quarters; ++quarter_) {
        const double meanSquare = quarterCount_ ? quarterSum_ / quarterCount_ : 0.0;
        detail_.quarters[quarter_] = BinDetail::stepOf(AudioEnvelope::levelDb(meanSquare));
        quarterSum_ = 0.0;
        quarterCount_ = 0;
    }
    const auto bandLevels = bands_.levelsDb();
    std::transform(bandLevels.begin(), bandLevels.end(), detail_.bands.begin(), BinDetail::stepOf);
    run.levels.push_back(AudioEnvelope::levelDb(count_ ? sumOfSquares_ / count_ : 0.0));
    run.details.push_back(detail_);
    openBin(bin_ + 1);
}

void LevelBinner::addSample(float sample, BinRun& run)
{
    const double square = static_cast<double>(sample) * sample;
    sumOfSquares_ += square;
    ++count_;
    quarterSum_ += square;
    ++quarterCount_;
    bands_.add(sample);
    ++nextSample_;
    // The last quarter is left to finishBin(), which closes it together with the bin.
    if (nextSample_ >= quarterEnd_ && quarter_ < BinDetail::Quarters - 1) {
        detail_.quarters[quarter_] = BinDetail::stepOf(AudioEnvelope::levelDb(quarterSum_ / quarterCount_));
        quarterSum_ = 0.0;
        quarterCount_ = 0;
        quarterEnd_ = quarterEnd(++quarter_);
    }
    if (nextSample_ == binEnd_)
        finishBin(run);
}

void LevelBinner::addSilenceUntil(std::int64_t sample, BinRun& run)
{
    while (nextSample_ < sample)
        addSample(0.0f, run);
}

BinRun LevelBinner::add(const DecodedSamples& decoded)
{
    BinRun run{bin_, {}, {}};
    addSilenceUntil(decoded.firstSample, run);
    // If sample 1000 is expected and a frame starts at 900, its first 100 samples are skipped. A
    // frame that lies wholly before the expected position adds nothing.
    const std::int64_t skipped = std::max<std::int64_t>(nextSample_ - decoded.firstSample, 0);
    for (auto sample = decoded.samples.begin() + std::min<std::int64_t>(skipped, decoded.samples.size());
         sample != decoded.samples.end(); ++sample)
        addSample(*sample, run);
    return run;
}

BinRun LevelBinner::flush()
{
    BinRun run{bin_, {}, {}};
    // The level is averaged over the samples that did arrive; an untouched bin is not emitted.
    if (count_ > 0)
        finishBin(run);
    return run;
}
