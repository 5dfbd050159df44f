/*
 * Reads part of a file's sound and turns it into 16-bit samples at the clip's rate, in three
 * steps: ReadNative gathers samples at the stream's own rate, Resampled converts them, and
 * Quantised dithers and rounds them. Positions are counted in samples at the stream's rate until
 * the end, when the first one is turned back into seconds. A step that fails gives nullopt or an
 * empty vector, which ReadSpeechClip passes on as nullopt.
 */
#include "audio/SpeechClip.h"

#include "audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

extern "C" {
#include <libswresample/swresample.h>
}

namespace {

struct ResamplerFreer {
    // swr_free takes the pointer's address and nulls it; here that is the local copy.
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;

Resampler MonoResampler(int fromRate)
{
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* allocated = nullptr;
    if (swr_alloc_set_opts2(&allocated, &mono, AV_SAMPLE_FMT_FLT, SpeechClip::SampleRate, &mono, AV_SAMPLE_FMT_FLT,
                            fromRate, 0, nullptr) < 0)
        return nullptr;
    // Owned before swr_init, so that a failing init still frees the context.
    Resampler resampler(allocated);
    return swr_init(allocated) < 0 ? nullptr : std::move(resampler);
}

// The samples from `firstSample` (at the stream's rate) up to `lastSample`.
struct NativeStretch {
    std::int64_t firstSample = 0;
    std::vector<float> samples;
};

std::optional<NativeStretch> ReadNative(AudioDecoder& decoder, double fromSeconds, double toSeconds)
{
    const int rate = decoder.sampleRate();
    const auto first = std::int64_t(std::llround(fromSeconds * rate));
    const auto last = std::int64_t(std::llround(toSeconds * rate));
    if (fromSeconds > 0 && !decoder.seek(fromSeconds))
        return std::nullopt;
    NativeStretch stretch{first, {}};
    while (auto decoded = decoder.next()) {
        // Clips each block to [first, last), so samples decoded ahead of the wanted start are left
        // out.
        const std::int64_t begin = std::max(decoded->firstSample, first);
        const std::int64_t end = std::min<std::int64_t>(decoded->firstSample + decoded->samples.size(), last);
        // Until a sample is held, the start moves to where the sound really begins, which may be
        // later than asked.
        if (stretch.samples.empty() && begin < end)
            stretch.firstSample = begin;
        // Starts after what is already held, so overlapping blocks add nothing twice: with 50
        // samples from 100 on, a block beginning at 140 is taken from 150.
        for (std::int64_t at = std::max(begin, stretch.firstSample + std::int64_t(stretch.samples.size())); at < end; ++at)
            stretch.samples.push_back(decoded->samples[std::size_t(at - decoded->firstSample)]);
        if (decoded->firstSample + std::int64_t(decoded->samples.size()) >= last)
            break;
    }
    if (stretch.samples.empty())
        return std::nullopt;
    return stretch;
}

std::vector<float> Resampled(const std::vector<float>& samples, int fromRate)
{
    if (fromRate == SpeechClip::SampleRate)
        return samples;
    const Resampler resampler = MonoResampler(fromRate);
    if (!resampler)
        return {};
    std::vector<float> out(std::size_t(swr_get_out_samples(resampler.get(), int(samples.size()))) + 64);
    auto* output = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* input = reinterpret_cast<const std::uint8_t*>(samples.data());
    const int converted = swr_convert(resampler.get(), &output, int(out.size()), &input, int(samples.size()));
    if (converted < 0)
        return {};
    auto* rest = reinterpret_cast<std::uint8_t*>(out.data() + converted);
    // Null input drains the samples the resampler still holds back for its filter; without this
    // the clip would lose its last moments.
    const int flushed = swr_convert(resampler.get(), &rest, int(out.size()) - converted, nullptr, 0);
    out.resize(std::size_t(converted + std::max(0, flushed)));
    return out;
}

// Triangular dither of one step: inaudible, and never an all-zero stretch.
std::vector<std::int16_t> Quantised(const std::vector<float>& samples)
{
    // The fixed seed makes the same input give the same clip each time.
    std::minstd_rand random(1);
    std::uniform_real_distribution<float> step(-0.5f, 0.5f);
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [&](float sample) {
        const float value = sample * 32767.0f + step(random) + step(random);
        // Clamped before the cast, as full scale plus dither can pass 32767, which 16 bits cannot
        // hold.
        return std::int16_t(std::lround(std::clamp(value, -32768.0f, 32767.0f)));
    });
    return out;
}

} // namespace

std::optional<SpeechClip> ReadSpeechClip(const QString& path, double fromSeconds, double toSeconds,
                                         std::function<bool()> interrupted)
{
    fromSeconds = std::max(0.0, fromSeconds);
    if (toSeconds <= fromSeconds)
        return std::nullopt;
    // An empty `interrupted` is replaced by one that never interrupts, since calling an empty
    // std::function throws.
    AudioDecoder decoder(path, interrupted ? std::move(interrupted) : [] { return false; });
    if (!decoder.problem().isEmpty() || decoder.sampleRate() <= 0)
        return std::nullopt;
    const auto stretch = ReadNative(decoder, fromSeconds, toSeconds);
    if (!stretch)
        return std::nullopt;
    const int rate = decoder.sampleRate();
    const std::vector<float> resampled = Resampled(stretch->samples, rate);
    if (resampled.empty())
        return std::nullopt;
    // The start is that of the first sample read, not `fromSeconds`: sample 72000 at 48000 Hz
    // gives 1.5.
    return SpeechClip{double(stretch->firstSample) / rate, Quantised(resampled)};
}
