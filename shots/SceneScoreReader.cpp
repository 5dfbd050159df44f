#include "shots/SceneScoreReader.h"

#include <QCoreApplication>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

// Small enough that scaling costs next to nothing, large enough that a cut
// between two dark scenes still differs in more than noise.
constexpr const char* Filters = "scale=128:-2:flags=fast_bilinear,format=gray,select='gte(scene,0)'";
constexpr double UnknownFramesPerSecond = 25.0;
constexpr double LongestPlausibleSeconds = 48 * 60 * 60;
constexpr int MostDamagedFramesInARow = 50;
constexpr int DecodingThreads = 2;
// select gives the first picture after a start no score, and the second one
// a score against nothing, so neither means anything.
constexpr int UnscoredFrames = 2;

QString readNote(int error)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, reason, sizeof reason);
    return QCoreApplication::translate("SceneScoreReader", "无法读取画面：%1").arg(QString::fromUtf8(reason));
}

int interruptCallback(void* opaque)
{
    const auto* interrupted = static_cast<const SceneScoreReader::Interrupted*>(opaque);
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
struct GraphFreer {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct InOutFreer {
    void operator()(AVFilterInOut* ends) const { avfilter_inout_free(&ends); }
};

} // namespace

// The functions below return FFmpeg's negative error codes when they fail.
struct SceneScoreReader::Pipeline {
    // First, so that it is destroyed last: the format context's interrupt
    // callback points at it.
    Interrupted interrupted;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecFreer> context;
    std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFreer> frame{av_frame_alloc()};
    std::unique_ptr<AVFrame, FrameFreer> scored{av_frame_alloc()};
    std::unique_ptr<AVFilterGraph, GraphFreer> graph;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    AVStream* stream = nullptr;
    std::int64_t startTime = 0;
    int graphWidth = 0;
    int graphHeight = 0;
    int graphFormat = -1;
    int framesOut = 0;
    bool draining = false;
    bool graphFlushed = false;
    int damagedInARow = 0;

    int open(const QString& path);
    int feed();
    // The decoded frame into the filters, built afresh when its shape changed.
    int filter();
    int buildGraph();
    ScoredFrame take();
    void restart();

private:
    int openFormat(const QString& path);
    int openDecoder();
};

int SceneScoreReader::Pipeline::open(const QString& path)
{
    if (!packet || !frame || !scored)
        return AVERROR(ENOMEM);
    const int error = openFormat(path);
    return error < 0 ? error : openDecoder();
}

int SceneScoreReader::Pipeline::openFormat(const QString& path)
{
    AVFormatContext* opening = avformat_alloc_context();
    if (!opening)
        return AVERROR(ENOMEM);
    opening->interrupt_callback = {interruptCallback, &interrupted};
    const int error = avformat_open_input(&opening, path.toUtf8().constData(), nullptr, nullptr);
    if (error < 0)
        return error;
    format.reset(opening);
    return avformat_find_stream_info(opening, nullptr);
}

int SceneScoreReader::Pipeline::openDecoder()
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
    context->thread_count = DecodingThreads;
    context->skip_loop_filter = AVDISCARD_ALL;
    context->flags2 |= AV_CODEC_FLAG2_FAST;
    context->lowres = std::min<int>(decoder->max_lowres, 3);
    return avcodec_open2(context.get(), decoder, nullptr);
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
    if (packet->stream_index == stream->index)
        sent = avcodec_send_packet(context.get(), packet.get());
    av_packet_unref(packet.get());
    return sent == AVERROR(ENOMEM) ? sent : 0;
}

int SceneScoreReader::Pipeline::buildGraph()
{
    graph.reset(avfilter_graph_alloc());
    if (!graph)
        return AVERROR(ENOMEM);
    graph->nb_threads = 1;
    const AVRational aspect = frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : AVRational{1, 1};
    char arguments[256];
    std::snprintf(arguments, sizeof arguments, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                  frame->width, frame->height, frame->format, stream->time_base.num, stream->time_base.den,
                  aspect.num, aspect.den);
    int error = avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", arguments, nullptr,
                                             graph.get());
    if (error < 0)
        return error;
    error = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph.get());
    if (error < 0)
        return error;
    std::unique_ptr<AVFilterInOut, InOutFreer> sourceEnd{avfilter_inout_alloc()};
    std::unique_ptr<AVFilterInOut, InOutFreer> sinkEnd{avfilter_inout_alloc()};
    if (!sourceEnd || !sinkEnd)
        return AVERROR(ENOMEM);
    sourceEnd->name = av_strdup("in");
    sourceEnd->filter_ctx = source;
    sinkEnd->name = av_strdup("out");
    sinkEnd->filter_ctx = sink;
    AVFilterInOut* inputs = sinkEnd.release();
    AVFilterInOut* outputs = sourceEnd.release();
    error = avfilter_graph_parse_ptr(graph.get(), Filters, &inputs, &outputs, nullptr);
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    if (error < 0)
        return error;
    graphWidth = frame->width;
    graphHeight = frame->height;
    graphFormat = frame->format;
    framesOut = 0;
    graphFlushed = false;
    return avfilter_graph_config(graph.get(), nullptr);
}

int SceneScoreReader::Pipeline::filter()
{
    frame->pts = frame->best_effort_timestamp;
    if (frame->pts == AV_NOPTS_VALUE)
        return 0;
    if (!graph || frame->width != graphWidth || frame->height != graphHeight || frame->format != graphFormat) {
        if (const int error = buildGraph(); error < 0) {
            graph.reset();
            return error;
        }
    }
    return av_buffersrc_add_frame_flags(source, frame.get(), 0);
}

ScoredFrame SceneScoreReader::Pipeline::take()
{
    ScoredFrame taken;
    const std::int64_t fromStart = scored->pts - av_rescale_q(startTime, AV_TIME_BASE_Q, stream->time_base);
    taken.seconds = fromStart * av_q2d(stream->time_base);
    if (framesOut++ >= UnscoredFrames)
        if (const AVDictionaryEntry* entry = av_dict_get(scored->metadata, "lavfi.scene_score", nullptr, 0))
            taken.score = std::strtod(entry->value, nullptr);
    av_frame_unref(scored.get());
    return taken;
}

void SceneScoreReader::Pipeline::restart()
{
    avcodec_flush_buffers(context.get());
    graph.reset();
    source = sink = nullptr;
    draining = false;
    damagedInARow = 0;
}

SceneScoreReader::SceneScoreReader(const QString& path, Interrupted interrupted)
    : pipeline_(std::make_unique<Pipeline>())
{
    pipeline_->interrupted = std::move(interrupted);
    const int error = pipeline_->open(path);
    if (error == AVERROR_STREAM_NOT_FOUND)
        problem_ = QCoreApplication::translate("SceneScoreReader", "无视频画面");
    else if (error < 0)
        problem_ = readNote(error);
}

SceneScoreReader::~SceneScoreReader() = default;

double SceneScoreReader::framesPerSecond() const
{
    if (!pipeline_->stream)
        return UnknownFramesPerSecond;
    for (const AVRational rate : {pipeline_->stream->avg_frame_rate, pipeline_->stream->r_frame_rate}) {
        const double perSecond = rate.den > 0 ? av_q2d(rate) : 0.0;
        if (perSecond >= 1.0 && perSecond <= 1000.0)
            return perSecond;
    }
    return UnknownFramesPerSecond;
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
    const std::int64_t target = pipeline_->startTime + static_cast<std::int64_t>(std::max(seconds, 0.0) * AV_TIME_BASE);
    const std::int64_t inStream = av_rescale_q(target, AV_TIME_BASE_Q, pipeline_->stream->time_base);
    if (av_seek_frame(pipeline_->format.get(), pipeline_->stream->index, inStream, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    pipeline_->restart();
    return true;
}

std::optional<ScoredFrame> SceneScoreReader::next()
{
    if (!problem_.isEmpty())
        return std::nullopt;
    Pipeline& p = *pipeline_;
    for (;;) {
        if (p.graph) {
            const int pulled = av_buffersink_get_frame(p.sink, p.scored.get());
            if (pulled >= 0)
                return p.take();
            if (pulled == AVERROR_EOF)
                return std::nullopt;
            if (pulled != AVERROR(EAGAIN)) {
                problem_ = readNote(pulled);
                return std::nullopt;
            }
        }
        int error = 0;
        const int received = avcodec_receive_frame(p.context.get(), p.frame.get());
        if (received == 0) {
            p.damagedInARow = 0;
            error = p.filter();
            av_frame_unref(p.frame.get());
        } else if (received == AVERROR_INVALIDDATA && ++p.damagedInARow < MostDamagedFramesInARow) {
            continue;
        } else if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && p.draining)) {
            if (!p.graph || p.graphFlushed)
                return std::nullopt;
            p.graphFlushed = true;
            error = av_buffersrc_add_frame_flags(p.source, nullptr, 0);
        } else {
            error = received == AVERROR(EAGAIN) ? p.feed() : received;
        }
        if (error < 0) {
            problem_ = readNote(error);
            return std::nullopt;
        }
    }
}
