#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <functional>
#include <memory>

// FFmpeg's objects owned the C++ way, each freed by FFmpeg's own function.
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

using FormatHandle = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecFreer>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFreer>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFreer>;

// A reading that is no longer wanted says so here; FFmpeg then gives up
// waiting on the file.
using ReadingInterrupted = std::function<bool()>;

// For AVFormatContext::interrupt_callback, whose opaque points at a ReadingInterrupted.
inline int AskReadingInterrupted(void* opaque)
{
    const auto* interrupted = static_cast<const ReadingInterrupted*>(opaque);
    return (*interrupted && (*interrupted)()) ? 1 : 0;
}
