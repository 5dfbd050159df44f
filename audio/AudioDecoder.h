#pragma once

#include "media/FrameReader.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SwrContext;

// Mono samples of one decoded frame; firstSample counts from the media's start
// at the stream's own sample rate.
struct DecodedSamples {
    std::int64_t firstSample = 0;
    std::vector<float> samples;
};

// The best audio stream of a media file, mixed down to mono float by
// libswresample (no change of rate, so sample times stay exact).
class AudioDecoder : public FrameReader<DecodedSamples> {
public:
    AudioDecoder(const QString& path, Interrupted interrupted);
    ~AudioDecoder() override;

    int sampleRate() const;

private:
    struct ResamplerFreer {
        void operator()(SwrContext* resampler) const;
    };

    int opened() override;
    int restarted() override;
    double landingSlackSeconds() const override;
    std::optional<DecodedSamples> decodeNext() override;
    double secondsOf(const DecodedSamples& decoded) const override;
    // The frame just decoded, as mono samples; FFmpeg's negative error code
    // when it cannot be converted.
    int convert(DecodedSamples& decoded);

    std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
    // Unknown right after a seek, until a frame's timestamp says.
    std::optional<std::int64_t> nextSample_ = 0;
};
