#include "audio/AudioDecoder.h"

#include "document/FilePath.h"
#include "media/FfmpegHandles.h"
#include "media/LandingSeek.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// Longer than any film or recording made to be subtitled: a file that claims
// more is damaged, and the envelope would be sized for the claim.
constexpr double LongestPlausibleSeconds = 48 * 60 * 60;
// A damaged frame here and there (the cut-off end of a download) is skipped;
// this many in a row means the sound cannot be read at all.
constexpr int MostDamagedFramesInARow = 50;
// Timestamps are rounded in some containers: a frame stamped this much late
// still counts as where it was asked for.
constexpr double StampRoundingSeconds = 0.02;

QString decodeNote(int error)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, reason, sizeof reason);
    return QCoreApplication::translate("AudioDecoder", "无法解码音频：%1").arg(QString::fromUtf8(reason));
}

struct ResamplerFreer {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

} // namespace

// The functions below return FFmpeg's negative error codes when they fail.
struct AudioDecoder::Codec {
    // First, so that it is destroyed last: the format context's interrupt
    // callback points at it, and closing the context may still call it.
    Interrupted interrupted;
    FormatHandle format;
    CodecHandle context;
    PacketHandle packet{av_packet_alloc()};
    FrameHandle frame{av_frame_alloc()};
    std::unique_ptr<SwrContext, ResamplerFreer> resampler;
    AVStream* stream = nullptr;
    AVStream* seekStream = nullptr;
    std::int64_t startTime = 0;
    // Unknown right after a seek, until a frame's timestamp says.
    std::optional<std::int64_t> nextSample = 0;
    bool draining = false;
    int damagedInARow = 0;

    int open(const QString& path);
    // The next packet to the decoder, or the news that the file has ended.
    int feed();
    // The frame just received, as mono samples.
    int convert(DecodedSamples& decoded);

private:
    int openFormat(const QString& path);
    int findStream(const AVCodec*& decoder);
    int openDecoder(const AVCodec* decoder);
    int openResampler();
};

int AudioDecoder::Codec::open(const QString& path)
{
    if (!packet || !frame)
        return AVERROR(ENOMEM);
    const AVCodec* decoder = nullptr;
    int error = 0;
    if ((error = openFormat(path)) < 0 || (error = findStream(decoder)) < 0 || (error = openDecoder(decoder)) < 0)
        return error;
    return openResampler();
}

int AudioDecoder::Codec::openFormat(const QString& path)
{
    AVFormatContext* opening = avformat_alloc_context();
    if (!opening)
        return AVERROR(ENOMEM);
    opening->interrupt_callback = {AskReadingInterrupted, &interrupted};
    // Frees the context itself when it fails.
    const int error = avformat_open_input(&opening, EncodedPath(path).constData(), nullptr, nullptr);
    if (error < 0)
        return error;
    format.reset(opening);
    return avformat_find_stream_info(opening, nullptr);
}

int AudioDecoder::Codec::findStream(const AVCodec*& decoder)
{
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0)
        return index;
    stream = format->streams[index];
    // Chosen before the other streams are set aside, which would change it.
    const int defaultIndex = av_find_default_stream_index(format.get());
    seekStream = defaultIndex >= 0 ? format->streams[defaultIndex] : stream;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    startTime = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time;
    return 0;
}

int AudioDecoder::Codec::openDecoder(const AVCodec* decoder)
{
    context.reset(avcodec_alloc_context3(decoder));
    if (!context)
        return AVERROR(ENOMEM);
    const int error = avcodec_parameters_to_context(context.get(), stream->codecpar);
    return error < 0 ? error : avcodec_open2(context.get(), decoder, nullptr);
}

int AudioDecoder::Codec::openResampler()
{
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* allocated = nullptr;
    const int error = swr_alloc_set_opts2(&allocated, &mono, AV_SAMPLE_FMT_FLT, context->sample_rate,
                                          &context->ch_layout, context->sample_fmt, context->sample_rate, 0, nullptr);
    resampler.reset(allocated);
    return error < 0 ? error : swr_init(allocated);
}

int AudioDecoder::Codec::feed()
{
    const int read = av_read_frame(format.get(), packet.get());
    if (read == AVERROR_EOF) {
        draining = true;
        return avcodec_send_packet(context.get(), nullptr);
    }
    if (read < 0)
        return read;
    int sent = 0;
    if (packet->stream_index == stream->index)
        sent = avcodec_send_packet(context.get(), packet.get());
    av_packet_unref(packet.get());
    // A damaged packet is skipped, not fatal; running out of memory is.
    return sent == AVERROR(ENOMEM) ? sent : 0;
}

int AudioDecoder::Codec::convert(DecodedSamples& decoded)
{
    const std::int64_t pts = frame->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
        const std::int64_t fromStart = pts - av_rescale_q(startTime, AV_TIME_BASE_Q, stream->time_base);
        const std::int64_t stamped = av_rescale_q(fromStart, stream->time_base, {1, context->sample_rate});
        // Timestamps are rounded in some containers: keep counting samples
        // unless the stamp says there was a real jump.
        if (!nextSample || std::llabs(stamped - *nextSample) > context->sample_rate / 50)
            nextSample = stamped;
    }
    decoded.firstSample = nextSample.value_or(0);
    const int room = swr_get_out_samples(resampler.get(), frame->nb_samples);
    if (room < 0)
        return room;
    decoded.samples.resize(room);
    auto* output = reinterpret_cast<std::uint8_t*>(decoded.samples.data());
    const int converted = swr_convert(resampler.get(), &output, room,
                                      const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted < 0)
        return converted;
    decoded.samples.resize(converted);
    nextSample = decoded.firstSample + converted;
    return 0;
}

AudioDecoder::AudioDecoder(const QString& path, Interrupted interrupted)
    : path_(path)
    , codec_(std::make_unique<Codec>())
{
    codec_->interrupted = std::move(interrupted);
    open();
}

void AudioDecoder::open()
{
    atStart_ = true;
    const int error = codec_->open(path_);
    if (error == AVERROR_STREAM_NOT_FOUND)
        problem_ = QCoreApplication::translate("AudioDecoder", "无音轨");
    else if (error < 0)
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
    const double seconds = static_cast<double>(codec_->format->duration) / AV_TIME_BASE;
    return seconds > 0.0 && seconds <= LongestPlausibleSeconds ? seconds : 0.0;
}

bool AudioDecoder::seek(double seconds)
{
    if (!problem_.isEmpty())
        return false;
    LandingSeek steps;
    steps.seekTo = [this](double target) { return seekOnce(target); };
    steps.land = [this]() -> std::optional<double> {
        landed_ = decodeNext();
        return landed_ ? std::optional<double>(static_cast<double>(landed_->firstSample) / sampleRate()) : std::nullopt;
    };
    steps.failed = [this] { return !problem_.isEmpty(); };
    steps.rewind = [this] { return rewind(); };
    return SeekNoLaterThan(std::max(seconds, 0.0), StampRoundingSeconds, steps);
}

bool AudioDecoder::rewind()
{
    if (atStart_)
        return true;
    // The interrupt callback moves with the contexts it belongs to.
    auto reopened = std::make_unique<Codec>();
    reopened->interrupted = std::move(codec_->interrupted);
    codec_ = std::move(reopened);
    landed_.reset();
    open();
    return problem_.isEmpty();
}

// By the file's default stream (the picture, in a film): containers such as
// Matroska index that one, and seeking by the sound track would read the
// whole file up to the target. Where that fails (MPEG-TS, whose picture is
// set aside unread), by the sound track.
bool AudioDecoder::seekOnce(double seconds)
{
    const std::int64_t target = codec_->startTime + static_cast<std::int64_t>(seconds * AV_TIME_BASE);
    bool moved = false;
    for (AVStream* by : {codec_->seekStream, codec_->stream}) {
        const std::int64_t inStream = av_rescale_q(target, AV_TIME_BASE_Q, by->time_base);
        if (av_seek_frame(codec_->format.get(), by->index, inStream, AVSEEK_FLAG_BACKWARD) >= 0) {
            moved = true;
            break;
        }
    }
    if (!moved)
        return false;
    avcodec_flush_buffers(codec_->context.get());
    // Forgets the samples it held from before the jump.
    if (const int error = swr_init(codec_->resampler.get()); error < 0) {
        problem_ = decodeNote(error);
        return false;
    }
    codec_->draining = false;
    codec_->damagedInARow = 0;
    codec_->nextSample.reset();
    return true;
}

std::optional<DecodedSamples> AudioDecoder::next()
{
    if (landed_)
        return std::exchange(landed_, std::nullopt);
    return decodeNext();
}

std::optional<DecodedSamples> AudioDecoder::decodeNext()
{
    if (!problem_.isEmpty())
        return std::nullopt;
    atStart_ = false;
    for (;;) {
        const int received = avcodec_receive_frame(codec_->context.get(), codec_->frame.get());
        if (received == AVERROR_INVALIDDATA && ++codec_->damagedInARow < MostDamagedFramesInARow)
            continue;
        if (received == 0) {
            codec_->damagedInARow = 0;
            DecodedSamples decoded;
            const int error = codec_->convert(decoded);
            av_frame_unref(codec_->frame.get());
            if (error < 0) {
                problem_ = decodeNote(error);
                return std::nullopt;
            }
            return decoded;
        }
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && codec_->draining))
            return std::nullopt;
        const int error = received == AVERROR(EAGAIN) ? codec_->feed() : received;
        if (error < 0) {
            problem_ = decodeNote(error);
            return std::nullopt;
        }
    }
}
