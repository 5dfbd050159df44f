#include "audio/AudioDecoder.h"

#include <QCoreApplication>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

QString decodeNote(int error)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, reason, sizeof reason);
    return QCoreApplication::translate("AudioDecoder", "无法解码音频：%1").arg(QString::fromUtf8(reason));
}

int interruptCallback(void* opaque)
{
    const auto* interrupted = static_cast<const AudioDecoder::Interrupted*>(opaque);
    return (*interrupted && (*interrupted)()) ? 1 : 0;
}

struct FormatCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

} // namespace

struct AudioDecoder::Codec {
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecFreer> context;
    std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFreer> frame{av_frame_alloc()};
    std::unique_ptr<SwrContext, ResamplerFreer> resampler;
    AVStream* stream = nullptr;
    AVStream* seekStream = nullptr;
    std::int64_t startTime = 0;
    // Unknown right after a seek, until a frame's timestamp says.
    std::optional<std::int64_t> nextSample = 0;
    bool draining = false;
};

AudioDecoder::AudioDecoder(const QString& path, Interrupted interrupted)
    : codec_(std::make_unique<Codec>())
    , interrupted_(std::move(interrupted))
{
    AVFormatContext* format = avformat_alloc_context();
    format->interrupt_callback = {interruptCallback, &interrupted_};
    int error = avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr);
    if (error < 0) {
        problem_ = decodeNote(error);
        return;
    }
    codec_->format.reset(format);
    if ((error = avformat_find_stream_info(format, nullptr)) < 0) {
        problem_ = decodeNote(error);
        return;
    }
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) {
        problem_ = QCoreApplication::translate("AudioDecoder", "无音轨");
        return;
    }
    if (index < 0) {
        problem_ = decodeNote(index);
        return;
    }
    codec_->stream = format->streams[index];
    // Chosen before the other streams are set aside, which would change it.
    codec_->seekStream = format->streams[av_find_default_stream_index(format)];
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    codec_->startTime = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time;

    codec_->context.reset(avcodec_alloc_context3(decoder));
    if ((error = avcodec_parameters_to_context(codec_->context.get(), codec_->stream->codecpar)) < 0
        || (error = avcodec_open2(codec_->context.get(), decoder, nullptr)) < 0) {
        problem_ = decodeNote(error);
        return;
    }

    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* resampler = nullptr;
    AVCodecContext* context = codec_->context.get();
    error = swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_FLT, context->sample_rate, &context->ch_layout,
                                context->sample_fmt, context->sample_rate, 0, nullptr);
    codec_->resampler.reset(resampler);
    if (error < 0 || (error = swr_init(resampler)) < 0)
        problem_ = decodeNote(error);
}

AudioDecoder::~AudioDecoder() = default;

int AudioDecoder::sampleRate() const
{
    return codec_->context ? codec_->context->sample_rate : 0;
}

double AudioDecoder::durationSeconds() const
{
    if (!codec_->format || codec_->format->duration == AV_NOPTS_VALUE)
        return 0.0;
    return static_cast<double>(codec_->format->duration) / AV_TIME_BASE;
}

bool AudioDecoder::seek(double seconds)
{
    if (!problem_.isEmpty())
        return false;
    const std::int64_t target = codec_->startTime + static_cast<std::int64_t>(std::max(seconds, 0.0) * AV_TIME_BASE);
    // By the file's default stream (the picture, in a film): containers such
    // as Matroska index that one, and seeking by the sound track would read
    // the whole file up to the target.
    const std::int64_t inStream = av_rescale_q(target, AV_TIME_BASE_Q, codec_->seekStream->time_base);
    if (av_seek_frame(codec_->format.get(), codec_->seekStream->index, inStream, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(codec_->context.get());
    swr_init(codec_->resampler.get());
    codec_->draining = false;
    codec_->nextSample.reset();
    return true;
}

std::optional<DecodedSamples> AudioDecoder::next()
{
    if (!problem_.isEmpty())
        return std::nullopt;
    Codec& codec = *codec_;
    AVCodecContext* context = codec.context.get();
    for (;;) {
        const int received = avcodec_receive_frame(context, codec.frame.get());
        if (received == 0) {
            AVFrame* frame = codec.frame.get();
            DecodedSamples decoded;
            const std::int64_t pts = frame->best_effort_timestamp;
            if (pts != AV_NOPTS_VALUE) {
                const std::int64_t fromStart = pts - av_rescale_q(codec.startTime, AV_TIME_BASE_Q, codec.stream->time_base);
                const std::int64_t stamped = av_rescale_q(fromStart, codec.stream->time_base, {1, context->sample_rate});
                // Timestamps are rounded in some containers: keep counting
                // samples unless the stamp says there was a real jump.
                if (!codec.nextSample || std::llabs(stamped - *codec.nextSample) > context->sample_rate / 50)
                    codec.nextSample = stamped;
            }
            decoded.firstSample = codec.nextSample.value_or(0);
            decoded.samples.resize(swr_get_out_samples(codec.resampler.get(), frame->nb_samples));
            auto* output = reinterpret_cast<std::uint8_t*>(decoded.samples.data());
            const int converted = swr_convert(codec.resampler.get(), &output, static_cast<int>(decoded.samples.size()),
                                              const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame);
            decoded.samples.resize(std::max(converted, 0));
            codec.nextSample = decoded.firstSample + static_cast<std::int64_t>(decoded.samples.size());
            return decoded;
        }
        if (received == AVERROR_EOF)
            return std::nullopt;
        if (received != AVERROR(EAGAIN)) {
            problem_ = decodeNote(received);
            return std::nullopt;
        }
        if (codec.draining)
            return std::nullopt;
        const int read = av_read_frame(codec.format.get(), codec.packet.get());
        if (read == AVERROR_EOF) {
            codec.draining = true;
            avcodec_send_packet(context, nullptr);
            continue;
        }
        if (read < 0) {
            problem_ = decodeNote(read);
            return std::nullopt;
        }
        if (codec.packet->stream_index == codec.stream->index)
            avcodec_send_packet(context, codec.packet.get()); // a damaged packet is skipped, not fatal
        av_packet_unref(codec.packet.get());
    }
}
