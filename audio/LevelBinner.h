#pragma once

#include "audio/AudioDecoder.h"
#include "audio/BinDetail.h"
#include "audio/BandLevels.h"

#include <cstdint>
#include <vector>

// Consecutive bin levels and their detail, the first of them at firstBin.
struct BinRun {
    int firstBin = 0;
    std::vector<float> levels;
    std::vector<BinDetail> details;
};

// Sums decoded samples into 10 ms bins and their quarters, and reads the
// voice's bands at the end of each bin. Bin b starts at sample
// ceil(b * rate / 100), so no rate loses or gains time over a long file.
class LevelBinner {
public:
    explicit LevelBinner(int sampleRate);

    // Expects samples from the start of `bin` on: earlier ones are dropped,
    // and a hole before the next samples is silence.
    void restartAt(int bin);
    // The bin the next sample falls in.
    int nextBin() const { return bin_; }

    BinRun add(const DecodedSamples& decoded);
    // The last, partly filled bin at the end of the stream.
    BinRun flush();

private:
    std::int64_t binStart(int bin) const;
    // Its sums start at nothing; the samples go on where they are.
    void openBin(int bin);
    void finishBin(BinRun& run);
    void addSilenceUntil(std::int64_t sample, BinRun& run);
    void addSample(float sample, BinRun& run);
    std::int64_t quarterEnd(int quarter) const;

    int sampleRate_;
    int bin_ = 0;
    std::int64_t nextSample_ = 0;
    std::int64_t binEnd_ = 0;
    std::int64_t binBegin_ = 0;
    double sumOfSquares_ = 0.0;
    std::int64_t count_ = 0;
    int quarter_ = 0;
    std::int64_t quarterEnd_ = 0;
    double quarterSum_ = 0.0;
    std::int64_t quarterCount_ = 0;
    BinDetail detail_;
    BandLevels bands_;
};
