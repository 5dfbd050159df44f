#include "shots/SceneScoreReader.h"

#include "document/FilePath.h"
#include "media/FfmpegHandles.h"
#include "media/FrameRate.h"
#include "media/LandingSeek.h"
#include "shots/LumaThumbnail.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

namespace {

constexpr double LongestPlausibleSeconds = 48 * 60 * 60;
constexpr int MostDamagedFramesInARow = 50;

QString readNote(int error)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, reason, sizeof reason);
    return QCoreApplication::translate("SceneScoreReader", "无法读取画面：%1").arg(QString::fromUtf8(reason));
}


} // namespace

// The functions below return FFmpeg's negative error codes when they fail.
struct SceneScoreReader::Pipeline {
    // First, so that it is destroyed last: the format context's interrupt
    // callback points at it.
    Interrupted interrupted;
    FormatHandle format;
    CodecHandle context;
    PacketHandle packet{av_packet_alloc()};
    FrameHandle frame{av_frame_alloc()};
    AVStream* stream = nullptr;
    std::int64_t startTime = 0;
    // In the stream's time base; an empty stretch when from > to.
    std::int64_t fullFrom = 1;
    std::int64_t fullTo = 0;
    LumaThumbnail thumbnails[2];
    int latest = 0;
    int framesOut = 0;
    double previousDifference = 0.0;
    bool draining = false;
    int damagedInARow = 0;
    // A stream without timestamps (raw H.264) gives pictures no time.
    bool untimedPicture = false;
    bool timedPicture = false;

    int open(const QString& path, int decodingThreads);
    int feed();
    std::optional<ScoredFrame> score();
    void restart();
    std::int64_t inStream(double seconds) const;

private:
    int openFormat(const QString& path);
    int openDecoder(int decodingThreads);
    bool inFull(std::int64_t pts) const { return pts == AV_NOPTS_VALUE || (pts >= fullFrom && pts <= fullTo); }
};

int SceneScoreReader::Pipeline::open(const QString& path, int decodingThreads)
{
    if (!packet || !frame)
        return AVERROR(ENOMEM);
    const int error = openFormat(path);
    return error < 0 ? error : openDecoder(decodingThreads);
}

int SceneScoreReader::Pipeline::openFormat(const QString& path)
{
    AVFormatContext* opening = avformat_alloc_context();
    if (!opening)
        return AVERROR(ENOMEM);
    opening->interrupt_callback = {AskReadingInterrupted, &interrupted};
    const int error = avformat_open_input(&opening, EncodedPath(path).constData(), nullptr, nullptr);
    if (error < 0)
        return error;
    format.reset(opening);
    return avformat_find_stream_info(opening, nullptr);
}

int SceneScoreReader::Pipeline::openDecoder(int decodingThreads)
{
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0)
        return index;
    stream = format->streams[index];
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    startTime = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time;
    context.reset(avcodec_alloc_context3(decoder));
    if (!context)
        return AVERROR(ENOMEM);
    if (const int error = avcodec_parameters_to_context(context.get(), stream->codecpar); error < 0)
        return error;
    // Only a thumbnail's worth is wanted: what deblocks or refines the
    // picture is wasted work.
    context->thread_count = decodingThreads;
    context->skip_loop_filter = AVDISCARD_ALL;
    context->flags2 |= AV_CODEC_FLAG2_FAST;
    context->lowres = std::min<int>(decoder->max_lowres, 3);
    return avcodec_open2(context.get(), decoder, nullptr);
}

std::int64_t SceneScoreReader::Pipeline::inStream(double seconds) const
{
    const auto target = startTime + static_cast<std::int64_t>(std::llround(seconds * AV_TIME_BASE));
    return av_rescale_q(target, AV_TIME_BASE_Q, stream->time_base);
}

int SceneScoreReader::Pipeline::feed()
{
    const int read = av_read_frame(format.get(), packet.get());
    if (read == AVERROR_EOF) {
        draining = true;
        return avcodec_send_packet(context.get(), nullptr);
    }
    if (read < 0)
        return read;
    int sent = 0;
    if (packet->stream_index == stream->index) {
        // Frame threads take this up with each packet.
        context->skip_frame = inFull(packet->pts) ? AVDISCARD_DEFAULT : AVDISCARD_NONREF;
        sent = avcodec_send_packet(context.get(), packet.get());
    }
    av_packet_unref(packet.get());
    return sent == AVERROR(ENOMEM) ? sent : 0;
}

std::optional<ScoredFrame> SceneScoreReader::Pipeline::score()
{
    const std::int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) {
        untimedPicture = true;
        return std::nullopt;
    }
    timedPicture = true;
    LumaThumbnail& current = thumbnails[1 - latest];
    if (!current.take(*frame))
        return std::nullopt;
    ScoredFrame scored;
    scored.seconds = (pts - av_rescale_q(startTime, AV_TIME_BASE_Q, stream->time_base)) * av_q2d(stream->time_base);
    const LumaThumbnail& previous = thumbnails[latest];
    if (framesOut > 0 && current.sameShape(previous)) {
        const double difference = current.meanDifference(previous);
        if (framesOut > 1)
            scored.score = std::clamp(std::min(difference, std::abs(difference - previousDifference)) / 100.0, 0.0, 1.0);
        previousDifference = difference;
        ++framesOut;
    } else {
        framesOut = 1;
    }
    latest = 1 - latest;
    return scored;
}

void SceneScoreReader::Pipeline::restart()
{
    avcodec_flush_buffers(context.get());
    draining = false;
    damagedInARow = 0;
    framesOut = 0;
}

SceneScoreReader::SceneScoreReader(const QString& path, Interrupted interrupted, int decodingThreads)
    : path_(path)
    , decodingThreads_(decodingThreads)
    , pipeline_(std::make_unique<Pipeline>())
{
    pipeline_->interrupted = std::move(interrupted);
    open();
}

bool SceneScoreReader::open()
{
    atStart_ = true;
    const int error = pipeline_->open(path_, decodingThreads_);
    if (error == AVERROR_STREAM_NOT_FOUND)
        problem_ = QCoreApplication::translate("SceneScoreReader", "无视频画面");
    else if (error < 0)
        problem_ = readNote(error);
    return error >= 0;
}

SceneScoreReader::~SceneScoreReader() = default;

double SceneScoreReader::framesPerSecond() const
{
    if (!pipeline_->stream)
        return UnknownFrameRate;
    for (const AVRational rate : {pipeline_->stream->avg_frame_rate, pipeline_->stream->r_frame_rate}) {
        const double perSecond = rate.den > 0 ? av_q2d(rate) : 0.0;
        if (perSecond >= 1.0 && perSecond <= 1000.0)
            return perSecond;
    }
    return UnknownFrameRate;
}

double SceneScoreReader::durationSeconds() const
{
    if (!pipeline_->format || pipeline_->format->duration == AV_NOPTS_VALUE)
        return 0.0;
    const double seconds = static_cast<double>(pipeline_->format->duration) / AV_TIME_BASE;
    return seconds > 0.0 && seconds <= LongestPlausibleSeconds ? seconds : 0.0;
}

bool SceneScoreReader::seek(double seconds)
{
    if (!problem_.isEmpty())
        return false;
    LandingSeek steps;
    steps.seekTo = [this](double target) { return seekOnce(target); };
    steps.land = [this]() -> std::optional<double> {
        landed_ = decodeNext();
        return landed_ ? std::optional<double>(landed_->seconds) : std::nullopt;
    };
    steps.failed = [this] { return !problem_.isEmpty(); };
    steps.rewind = [this] { return rewind(); };
    return SeekNoLaterThan(std::max(seconds, 0.0), 0.5 / framesPerSecond(), steps);
}

bool SceneScoreReader::rewind()
{
    if (atStart_)
        return true;
    // The interrupt callback moves with the pipeline it belongs to.
    auto reopened = std::make_unique<Pipeline>();
    reopened->interrupted = std::move(pipeline_->interrupted);
    reopened->fullFrom = pipeline_->fullFrom;
    reopened->fullTo = pipeline_->fullTo;
    pipeline_ = std::move(reopened);
    landed_.reset();
    return open();
}

bool SceneScoreReader::seekOnce(double seconds)
{
    const std::int64_t target = pipeline_->inStream(seconds);
    if (av_seek_frame(pipeline_->format.get(), pipeline_->stream->index, target, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    pipeline_->restart();
    return true;
}

void SceneScoreReader::decodeInFull(double fromSeconds, double toSeconds)
{
    if (!pipeline_->stream)
        return;
    pipeline_->fullFrom = pipeline_->inStream(fromSeconds);
    pipeline_->fullTo = pipeline_->inStream(toSeconds);
}

std::optional<ScoredFrame> SceneScoreReader::next()
{
    if (landed_)
        return std::exchange(landed_, std::nullopt);
    return decodeNext();
}

std::optional<ScoredFrame> SceneScoreReader::decodeNext()
{
    if (!problem_.isEmpty())
        return std::nullopt;
    atStart_ = false;
    Pipeline& p = *pipeline_;
    for (;;) {
        const int received = avcodec_receive_frame(p.context.get(), p.frame.get());
        if (received == 0) {
            p.damagedInARow = 0;
            auto scored = p.score();
            av_frame_unref(p.frame.get());
            if (scored)
                return scored;
            continue;
        }
        if (received == AVERROR_INVALIDDATA && ++p.damagedInARow < MostDamagedFramesInARow)
            continue;
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && p.draining)) {
            if (p.untimedPicture && !p.timedPicture)
                problem_ = QCoreApplication::translate("SceneScoreReader", "无法读取画面：画面没有时间戳");
            return std::nullopt;
        }
        const int error = received == AVERROR(EAGAIN) ? p.feed() : received;
        if (error < 0) {
            problem_ = readNote(error);
            return std::nullopt;
        }
    }
}
