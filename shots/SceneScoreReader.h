#pragma once

#include "media/FrameReader.h"
#include "shots/LumaThumbnail.h"

#include <QString>

#include <cstdint>
#include <optional>

// One picture of the video, in presentation order, with how much it differs
// from the picture read before it (0 to 1, libavfilter's scene score: the
// mean difference, or its change from the pair before when smaller); no
// score for the first two pictures after opening or seeking, whose score
// means nothing. The score finds where a cut may lie; its thumbnail, weighed
// against those around it, tells whether one does.
struct ScoredFrame {
    double seconds = 0.0;
    std::optional<double> score;
    LumaPicture picture;
};

// The best video stream of a file decoded for its scene scores, skipping all
// the decoder may skip: outside the stretch asked for in full, only the
// pictures others refer to are decoded, which spares most B-frames. A seek
// moves to a key frame.
class SceneScoreReader : public FrameReader<ScoredFrame> {
public:
    // `decodingThreads` share each picture's decoding; each adds to the
    // processor time it takes.
    SceneScoreReader(const QString& path, Interrupted interrupted, int decodingThreads);

    // The stream's frame rate, 25 when it does not say.
    double framesPerSecond() const;

    // Every picture shown in [from, to] is decoded from here on; none when
    // from > to.
    void decodeInFull(double fromSeconds, double toSeconds);

private:
    void configure(AVCodecContext& decoder, const AVCodec& codec) override;
    int opened() override;
    int restarted() override;
    void sending(AVCodecContext& decoder, const AVPacket& packet) override;
    double landingSlackSeconds() const override;
    std::optional<ScoredFrame> decodeNext() override;
    double secondsOf(const ScoredFrame& scored) const override { return scored.seconds; }
    // The picture just decoded, scored; nothing when it has no time or its
    // pixels cannot be read.
    std::optional<ScoredFrame> score();
    bool inFull(std::int64_t pts) const;

    int decodingThreads_;
    // In the stream's time base; an empty stretch when from > to.
    std::int64_t fullFrom_ = 1;
    std::int64_t fullTo_ = 0;
    LumaThumbnail thumbnail_;
    LumaPicture previous_;
    int framesOut_ = 0;
    double previousDifference_ = 0.0;
    // A stream without timestamps (raw H.264) gives pictures no time.
    bool untimedPicture_ = false;
    bool timedPicture_ = false;
};
