/*
 * Measures the level in each frequency band over the latest stretch of sound. add() averages
 * groups of samples into a ring buffer, and levelsDb() reads the ring in time order, applies a
 * window, runs a real FFT and sums the power between band edges. The buffers are reused across
 * calls, so one object cannot serve two threads at once.
 */
#include "audio/BandLevels.h"

#include "audio/AudioEnvelope.h"

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/tx.h>
}

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int ThinnedRate = 16000;
constexpr double BandEdgesHz[BinDetail::Bands + 1] = {150, 300, 600, 1000, 1600, 2500, 3600, 5000, 7500};

} // namespace

void BandLevels::TransformFreer::operator()(AVTXContext* transform) const
{
    av_tx_uninit(&transform);
}

void BandLevels::BufferFreer::operator()(float* buffer) const
{
    av_free(buffer);
}

BandLevels::BandLevels(int sampleRate)
    : thinning_(std::max(1, sampleRate / ThinnedRate))
{
    // The integer division makes the real rate vary: 48000 Hz is thinned by 3 to 16000 Hz, 44100
    // Hz by 2 to 22050 Hz.
    const double rate = static_cast<double>(std::max(sampleRate, 1)) / thinning_;
    size_ = rate < 12000 ? 128 : 256;
    window_.resize(size_);
    for (int i = 0; i < size_; ++i)
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / size_));
    recent_.assign(size_, 0.0f);
    // At 16000 Hz and 256 points an FFT bin is 62.5 Hz wide, so 150 Hz falls on bin 2 and 7500 Hz
    // on bin 120. The clamp leaves out bin 0, the constant offset. At low rates, upper bands can
    // end up empty and read as silence.
    for (int band = 0; band <= BinDetail::Bands; ++band)
        bandEdges_[band] = std::clamp(static_cast<int>(std::lround(BandEdgesHz[band] * size_ / rate)), 1, size_ / 2);
    AVTXContext* transform = nullptr;
    const float scale = 1.0f;
    av_tx_init(&transform, &run_, AV_TX_FLOAT_RDFT, 0, size_, &scale, 0);
    transform_.reset(transform);
    // A real FFT of size_ points gives size_ / 2 + 1 complex values, hence the two extra floats.
    const auto buffer = [this] { return Buffer(static_cast<float*>(av_calloc(size_ + 2, sizeof(float)))); };
    input_ = buffer();
    output_ = buffer();
    // With the transform dropped, levelsDb() needs just one check before it uses the buffers.
    if (!input_ || !output_)
        transform_.reset();
}

BandLevels::~BandLevels() = default;
BandLevels::BandLevels(BandLevels&&) noexcept = default;
BandLevels& BandLevels::operator=(BandLevels&&) noexcept = default;

void BandLevels::add(float sample)
{
    pendingSum_ += sample;
    if (++pendingCount_ < thinning_)
        return;
    recent_[next_] = pendingSum_ / thinning_;
    next_ = (next_ + 1) % recent_.size();
    pendingSum_ = 0.0f;
    pendingCount_ = 0;
}

void BandLevels::clear()
{
    // next_ can stay where it is, since a ring of zeros reads the same from any slot.
    std::fill(recent_.begin(), recent_.end(), 0.0f);
    pendingSum_ = 0.0f;
    pendingCount_ = 0;
}

std::array<float, BinDetail::Bands> BandLevels::levelsDb()
{
    std::array<float, BinDetail::Bands> levels;
    levels.fill(AudioEnvelope::SilenceDb);
    if (!transform_)
        return levels;
    // next_ is the slot to be overwritten next and so holds the oldest sample.
    for (int i = 0; i < size_; ++i)
        input_[i] = recent_[(next_ + i) % size_] * window_[i];
    run_(transform_.get(), output_.get(), input_.get(), sizeof(float));
    // The Hann window's power gain, so that a band's level reads as the RMS
    // of the sound in it.
    const double normal = 2.0 / (0.375 * size_ * size_);
    // With N for size_, a sine of amplitude 1 well inside a band sums to about 0.375 * N * N / 4,
    // which `normal` turns into 0.5, its mean square, or about -3 dB.
    for (int band = 0; band < BinDetail::Bands; ++band) {
        double power = 0.0;
        for (int bin = bandEdges_[band]; bin < bandEdges_[band + 1]; ++bin)
            power += double(output_[2 * bin]) * output_[2 * bin] + double(output_[2 * bin + 1]) * output_[2 * bin + 1];
        levels[band] = AudioEnvelope::levelDb(power * normal);
    }
    return levels;
}
