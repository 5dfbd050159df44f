#pragma once

#include "audio/AudioDecoder.h"

#include <cstdint>
#include <vector>

// Consecutive bin levels, the first of them at firstBin.
struct BinRun {
    int firstBin = 0;
    std::vector<float> levels;
};

// Sums decoded samples into 10 ms bins. Bin b starts at sample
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
    void finishBin(BinRun& run);
    void addSilenceUntil(std::int64_t sample, BinRun& run);

    int sampleRate_;
    int bin_ = 0;
    std::int64_t nextSample_ = 0;
    std::int64_t binEnd_ = 0;
    double sumOfSquares_ = 0.0;
    std::int64_t count_ = 0;
};
