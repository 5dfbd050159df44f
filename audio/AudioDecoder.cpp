/*
 * Decodes the sound of a media file into mono float samples at the stream's own rate, each block
 * carrying the number of its first sample. decodeNext() takes a frame from FrameReader and passes
 * it through convert(). The position is kept in nextSample_, a running count that the frames'
 * timestamps correct only when they differ clearly; after a jump it is empty until the next frame.
 */
#include "audio/AudioDecoder.h"

#include <QCoreApplication>

#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace {

// Timestamps are rounded in some containers: a frame stamped this much late
// still counts as where it was asked for.
constexpr double StampRoundingSeconds = 0.02;

MediaStreamReader::Notes AudioNotes()
{
    return {QCoreApplication::translate("AudioDecoder", "无音轨"),
            QCoreApplication::translate("AudioDecoder", "无法解码音频：%1")};
}

} // namespace

void AudioDecoder::ResamplerFreer::operator()(SwrContext* resampler) const
{
    swr_free(&resampler);
}

AudioDecoder::AudioDecoder(const QString& path, Interrupted interrupted)
    : FrameReader(path, Kind::Sound, std::move(interrupted), AudioNotes())
{
    open();
}

AudioDecoder::~AudioDecoder() = default;

int AudioDecoder::sampleRate() const
{
    return decoder() ? decoder()->sample_rate : 0;
}

int AudioDecoder::opened()
{
    nextSample_ = 0;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* allocated = nullptr;
    AVCodecContext& from = *decoder();
    // The rate is the same on both sides, so only the channel layout and the sample format change
    // and sample numbers stay valid.
    const int error = swr_alloc_set_opts2(&allocated, &mono, AV_SAMPLE_FMT_FLT, from.sample_rate, &from.ch_layout,
                                          from.sample_fmt, from.sample_rate, 0, nullptr);
    // Owned before the error is looked at, so a failing swr_init() leaks nothing.
    resampler_.reset(allocated);
    return error < 0 ? error : swr_init(allocated);
}

// Forgets the samples the resampler held from before the jump.
int AudioDecoder::restarted()
{
    // With no count to compare against, the next timestamp is taken as it is, however small the
    // jump.
    nextSample_.reset();
    return swr_init(resampler_.get());
}

double AudioDecoder::landingSlackSeconds() const
{
    return StampRoundingSeconds;
}

double AudioDecoder::secondsOf(const DecodedSamples& decoded) const
{
    return static_cast<double>(decoded.firstSample) / sampleRate();
}

std::optional<DecodedSamples> AudioDecoder::decodeNext()
{
    if (!decodeFrame())
        return std::nullopt;
    DecodedSamples decoded;
    const int error = convert(decoded);
    // Comes before the error check, so the frame is released on both ways out.
    av_frame_unref(&frame());
    if (error < 0) {
        fail(error);
        return std::nullopt;
    }
    return decoded;
}

int AudioDecoder::convert(DecodedSamples& decoded)
{
    const AVFrame& decodedFrame = frame();
    const int rate = sampleRate();
    const std::int64_t pts = decodedFrame.best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
        // The stamp becomes a sample number: 1.5 s at 48000 Hz is 72000. There rate / 50 is 960
        // samples, or 20 ms, so with 72000 expected a stamp of 72500 is ignored and one of 73000
        // moves the count.
        const std::int64_t stamped = av_rescale_q(fromStart(pts), stream()->time_base, {1, rate});
        // Timestamps are rounded in some containers: keep counting samples
        // unless the stamp says there was a real jump.
        if (!nextSample_ || std::llabs(stamped - *nextSample_) > rate / 50)
            nextSample_ = stamped;
    }
    // A first frame without a timestamp starts at 0.
    decoded.firstSample = nextSample_.value_or(0);
    // An upper bound, so the buffer is cut to the real number after the conversion.
    const int room = swr_get_out_samples(resampler_.get(), decodedFrame.nb_samples);
    if (room < 0)
        return room;
    decoded.samples.resize(room);
    auto* output = reinterpret_cast<std::uint8_t*>(decoded.samples.data());
    const int converted = swr_convert(resampler_.get(), &output, room,
                                      const_cast<const std::uint8_t**>(decodedFrame.extended_data),
                                      decodedFrame.nb_samples);
    if (converted < 0)
        return converted;
    decoded.samples.resize(converted);
    nextSample_ = decoded.firstSample + converted;
    return 0;
}
