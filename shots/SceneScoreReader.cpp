/*
 * Decodes a video's pictures one after another, shrinks each to a thumbnail and scores it against
 * the one before. The decoder is set up for speed, and sending() decides packet by packet whether
 * pictures nothing refers to are decoded as well. decodeNext() passes over pictures that cannot be
 * scored, while framesOut_ tracks how much history a score can rest on and starts again after
 * opening or a restart.
 */
#include "shots/SceneScoreReader.h"

#include "media/FrameRate.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

MediaStreamReader::Notes PictureNotes()
{
    return {QCoreApplication::translate("SceneScoreReader", "无视频画面"),
            QCoreApplication::translate("SceneScoreReader", "无法读取画面：%1")};
}

} // namespace

SceneScoreReader::SceneScoreReader(const QString& path, Interrupted interrupted, int decodingThreads)
    : FrameReader(path, Kind::Picture, std::move(interrupted), PictureNotes())
    , decodingThreads_(decodingThreads)
{
    // Called here because overrides of this class are not in place while the base constructor
    // runs; decodingThreads_ is set by now too.
    open();
}

// Only a thumbnail's worth is wanted: what deblocks or refines the picture is
// wasted work.
void SceneScoreReader::configure(AVCodecContext& decoder, const AVCodec& codec)
{
    decoder.thread_count = decodingThreads_;
    decoder.skip_loop_filter = AVDISCARD_ALL;
    decoder.flags2 |= AV_CODEC_FLAG2_FAST;
    // Each step halves the decoded width and height, so 3 gives an eighth; a codec that cannot do
    // this has a max_lowres of 0.
    decoder.lowres = std::min<int>(codec.max_lowres, 3);
}

int SceneScoreReader::opened()
{
    untimedPicture_ = timedPicture_ = false;
    previousDifference_ = 0.0;
    return restarted();
}

int SceneScoreReader::restarted()
{
    // The next picture is then not compared with one from before the jump.
    framesOut_ = 0;
    return 0;
}

// Frame threads take this up with each packet.
void SceneScoreReader::sending(AVCodecContext& decoder, const AVPacket& packet)
{
    decoder.skip_frame = inFull(packet.pts) ? AVDISCARD_DEFAULT : AVDISCARD_NONREF;
}

bool SceneScoreReader::inFull(std::int64_t pts) const
{
    // A packet without a time may belong to the stretch, so it is decoded in full.
    return pts == AV_NOPTS_VALUE || (pts >= fullFrom_ && pts <= fullTo_);
}

double SceneScoreReader::landingSlackSeconds() const
{
    return 0.5 / framesPerSecond();
}

double SceneScoreReader::framesPerSecond() const
{
    if (!stream())
        return UnknownFrameRate;
    for (const AVRational rate : {stream()->avg_frame_rate, stream()->r_frame_rate}) {
        const double perSecond = rate.den > 0 ? av_q2d(rate) : 0.0;
        if (perSecond >= 1.0 && perSecond <= 1000.0)
            return perSecond;
    }
    return UnknownFrameRate;
}

void SceneScoreReader::decodeInFull(double fromSeconds, double toSeconds)
{
    if (!stream())
        return;
    fullFrom_ = inStream(fromSeconds);
    fullTo_ = inStream(toSeconds);
}

std::optional<ScoredFrame> SceneScoreReader::decodeNext()
{
    while (decodeFrame()) {
        auto scored = score();
        // The scored frame holds its own copy of the cells, so the decoder's buffers can be let go
        // here.
        av_frame_unref(&frame());
        if (scored)
            return scored;
    }
    // Fails only when no picture had a time; a few untimed ones among others are just passed over.
    if (problem().isEmpty() && untimedPicture_ && !timedPicture_)
        fail(QCoreApplication::translate("SceneScoreReader", "无法读取画面：画面没有时间戳"));
    return std::nullopt;
}

std::optional<ScoredFrame> SceneScoreReader::score()
{
    const std::int64_t pts = frame().best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) {
        untimedPicture_ = true;
        return std::nullopt;
    }
    timedPicture_ = true;
    auto picture = thumbnail_.take(frame());
    if (!picture)
        return std::nullopt;
    ScoredFrame scored;
    scored.seconds = fromStart(pts) * av_q2d(stream()->time_base);
    if (framesOut_ > 0 && picture->sameShape(previous_)) {
        const double difference = picture->meanDifference(previous_);
        // Taking the smaller value favours a sudden change: a difference of 30 after one of 4
        // scores min(30, 26) / 100 = 0.26, but 28 after 30 only 0.02, as in steady motion.
        if (framesOut_ > 1)
            scored.score = std::clamp(std::min(difference, std::abs(difference - previousDifference_)) / 100.0, 0.0, 1.0);
        previousDifference_ = difference;
        ++framesOut_;
    } else {
        // A first picture or one of a new shape has nothing to be compared with, but counts as the
        // first of a new run.
        framesOut_ = 1;
    }
    previous_ = *picture;
    scored.picture = std::move(*picture);
    return scored;
}
