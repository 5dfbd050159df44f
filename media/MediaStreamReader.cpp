#include "media/MediaStreamReader.h"

#include "document/FilePath.h"
#include "media/FfmpegHandles.h"
#include "media/LandingSeek.h"

#include <cmath>
#include <utility>

namespace {

// Longer than any film or recording made to be subtitled: a file that claims
// more is damaged, and what is read from it would be sized for the claim.
constexpr double LongestPlausibleSeconds = 48 * 60 * 60;
// A damaged frame here and there (the cut-off end of a download) is skipped;
// this many in a row means the stream cannot be read at all.
constexpr int MostDamagedFramesInARow = 50;

AVMediaType MediaType(MediaStreamReader::Kind kind)
{
    return kind == MediaStreamReader::Kind::Sound ? AVMEDIA_TYPE_AUDIO : AVMEDIA_TYPE_VIDEO;
}

} // namespace

// The functions that use them return FFmpeg's negative error codes when they fail.
struct MediaStreamReader::Contexts {
    // First, so that it is destroyed last: the format context's interrupt
    // callback points at it, and closing the context may still call it.
    Interrupted interrupted;
    FormatHandle format;
    CodecHandle decoder;
    PacketHandle packet{av_packet_alloc()};
    FrameHandle frame{av_frame_alloc()};
    AVStream* stream = nullptr;
    AVStream* seekStream = nullptr;
    std::int64_t startTime = 0;
    bool draining = false;
    int damagedInARow = 0;
};

MediaStreamReader::MediaStreamReader(QString path, Kind kind, Interrupted interrupted, Notes notes)
    : path_(std::move(path))
    , kind_(kind)
    , notes_(std::move(notes))
    , contexts_(std::make_unique<Contexts>())
{
    contexts_->interrupted = std::move(interrupted);
}

MediaStreamReader::~MediaStreamReader() = default;

void MediaStreamReader::open()
{
    atStart_ = true;
    const int error = openContexts();
    if (error == AVERROR_STREAM_NOT_FOUND)
        problem_ = notes_.noStream;
    else if (error < 0)
        fail(error);
}

int MediaStreamReader::openContexts()
{
    if (!contexts_->packet || !contexts_->frame)
        return AVERROR(ENOMEM);
    const AVCodec* codec = nullptr;
    int error = 0;
    if ((error = openFormat()) < 0 || (error = findStream(codec)) < 0 || (error = openDecoder(*codec)) < 0)
        return error;
    return opened();
}

int MediaStreamReader::openFormat()
{
    AVFormatContext* opening = avformat_alloc_context();
    if (!opening)
        return AVERROR(ENOMEM);
    opening->interrupt_callback = {AskReadingInterrupted, &contexts_->interrupted};
    // Frees the context itself when it fails.
    const int error = avformat_open_input(&opening, EncodedPath(path_).constData(), nullptr, nullptr);
    if (error < 0)
        return error;
    contexts_->format.reset(opening);
    return avformat_find_stream_info(opening, nullptr);
}

// Sound seeks by the file's default stream (the picture, in a film):
// containers such as Matroska index that one, and seeking by the sound track
// would read the whole file up to the target. Where that fails (MPEG-TS,
// whose picture is set aside unread), by the sound track.
int MediaStreamReader::findStream(const AVCodec*& codec)
{
    Contexts& c = *contexts_;
    const int index = av_find_best_stream(c.format.get(), MediaType(kind_), -1, -1, &codec, 0);
    if (index < 0)
        return index;
    c.stream = c.format->streams[index];
    // Chosen before the other streams are set aside, which would change it.
    const int defaultIndex = av_find_default_stream_index(c.format.get());
    c.seekStream = kind_ == Kind::Sound && defaultIndex >= 0 ? c.format->streams[defaultIndex] : c.stream;
    for (unsigned i = 0; i < c.format->nb_streams; ++i)
        c.format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    c.startTime = c.format->start_time == AV_NOPTS_VALUE ? 0 : c.format->start_time;
    return 0;
}

int MediaStreamReader::openDecoder(const AVCodec& codec)
{
    Contexts& c = *contexts_;
    c.decoder.reset(avcodec_alloc_context3(&codec));
    if (!c.decoder)
        return AVERROR(ENOMEM);
    if (const int error = avcodec_parameters_to_context(c.decoder.get(), c.stream->codecpar); error < 0)
        return error;
    configure(*c.decoder, codec);
    return avcodec_open2(c.decoder.get(), &codec, nullptr);
}

void MediaStreamReader::fail(int error)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, reason, sizeof reason);
    problem_ = notes_.unreadable.arg(QString::fromUtf8(reason));
}

double MediaStreamReader::durationSeconds() const
{
    const AVFormatContext* format = contexts_->format.get();
    if (!format || format->duration == AV_NOPTS_VALUE)
        return 0.0;
    const double seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    return seconds > 0.0 && seconds <= LongestPlausibleSeconds ? seconds : 0.0;
}

const AVStream* MediaStreamReader::stream() const
{
    return contexts_->stream;
}

AVCodecContext* MediaStreamReader::decoder() const
{
    return contexts_->decoder.get();
}

AVFrame& MediaStreamReader::frame() const
{
    return *contexts_->frame;
}

std::int64_t MediaStreamReader::fromStart(std::int64_t pts) const
{
    return pts - av_rescale_q(contexts_->startTime, AV_TIME_BASE_Q, contexts_->stream->time_base);
}

std::int64_t MediaStreamReader::inStream(double seconds) const
{
    return av_rescale_q(inFile(seconds), AV_TIME_BASE_Q, contexts_->stream->time_base);
}

std::int64_t MediaStreamReader::inFile(double seconds) const
{
    return contexts_->startTime + static_cast<std::int64_t>(std::llround(seconds * AV_TIME_BASE));
}

bool MediaStreamReader::seek(double seconds)
{
    if (!problem_.isEmpty())
        return false;
    LandingSeek steps;
    steps.seekTo = [this](double target) { return seekOnce(target); };
    steps.land = [this] { return land(); };
    steps.failed = [this] { return !problem_.isEmpty(); };
    steps.rewind = [this] { return rewind(); };
    return SeekNoLaterThan(std::max(seconds, 0.0), landingSlackSeconds(), steps);
}

bool MediaStreamReader::seekOnce(double seconds)
{
    Contexts& c = *contexts_;
    const std::int64_t target = inFile(seconds);
    const auto seekBy = [&](const AVStream* by) {
        const std::int64_t inStream = av_rescale_q(target, AV_TIME_BASE_Q, by->time_base);
        return av_seek_frame(c.format.get(), by->index, inStream, AVSEEK_FLAG_BACKWARD) >= 0;
    };
    if (!seekBy(c.seekStream) && (c.seekStream == c.stream || !seekBy(c.stream)))
        return false;
    avcodec_flush_buffers(c.decoder.get());
    c.draining = false;
    c.damagedInARow = 0;
    if (const int error = restarted(); error < 0) {
        fail(error);
        return false;
    }
    return true;
}

bool MediaStreamReader::rewind()
{
    if (atStart_)
        return true;
    // The interrupt callback moves with the contexts it belongs to.
    auto reopened = std::make_unique<Contexts>();
    reopened->interrupted = std::move(contexts_->interrupted);
    contexts_ = std::move(reopened);
    forgetLanded();
    open();
    return problem_.isEmpty();
}

bool MediaStreamReader::decodeFrame()
{
    if (!problem_.isEmpty())
        return false;
    atStart_ = false;
    Contexts& c = *contexts_;
    for (;;) {
        const int received = avcodec_receive_frame(c.decoder.get(), c.frame.get());
        if (received == 0) {
            c.damagedInARow = 0;
            return true;
        }
        if (received == AVERROR_INVALIDDATA && ++c.damagedInARow < MostDamagedFramesInARow)
            continue;
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && c.draining))
            return false;
        const int error = received == AVERROR(EAGAIN) ? feed() : received;
        if (error < 0) {
            fail(error);
            return false;
        }
    }
}

int MediaStreamReader::feed()
{
    Contexts& c = *contexts_;
    const int read = av_read_frame(c.format.get(), c.packet.get());
    if (read == AVERROR_EOF) {
        c.draining = true;
        return avcodec_send_packet(c.decoder.get(), nullptr);
    }
    if (read < 0)
        return read;
    int sent = 0;
    if (c.packet->stream_index == c.stream->index) {
        sending(*c.decoder, *c.packet);
        sent = avcodec_send_packet(c.decoder.get(), c.packet.get());
    }
    av_packet_unref(c.packet.get());
    // A damaged packet is skipped, not fatal; running out of memory is.
    return sent == AVERROR(ENOMEM) ? sent : 0;
}
