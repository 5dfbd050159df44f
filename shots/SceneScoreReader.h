#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One picture of the video, in presentation order, with how much it differs
// from the picture read before it (0 to 1, libavfilter's scene score: the
// mean difference, or its change from the pair before when smaller); no
// score for the first two pictures after opening or seeking, whose score
// means nothing.
struct ScoredFrame {
    double seconds = 0.0;
    std::optional<double> score;
};

// The best video stream of a file decoded for its scene scores, skipping all
// the decoder may skip: outside the stretch asked for in full, only the
// pictures others refer to are decoded, which spares most B-frames. Not
// thread-safe: one thread owns it.
class SceneScoreReader {
public:
    // Asked during blocking reads; true makes them give up.
    using Interrupted = std::function<bool()>;

    // `decodingThreads` share each picture's decoding; each adds to the
    // processor time it takes.
    SceneScoreReader(const QString& path, Interrupted interrupted, int decodingThreads);
    ~SceneScoreReader();
    SceneScoreReader(const SceneScoreReader&) = delete;
    SceneScoreReader& operator=(const SceneScoreReader&) = delete;

    // Empty when the pictures can be read; otherwise the note for the user.
    QString problem() const { return problem_; }
    // The stream's frame rate, 25 when it does not say.
    double framesPerSecond() const;
    // 0 when the file does not say.
    double durationSeconds() const;

    // Moves to a key frame at or before `seconds`: the next picture is not
    // shown later than that, or is the first after it when nothing lies
    // before. False when the file cannot seek (or reading failed).
    bool seek(double seconds);
    // Every picture shown in [from, to] is decoded from here on; none when
    // from > to.
    void decodeInFull(double fromSeconds, double toSeconds);
    // The next picture, or nothing at the end of the stream (or when reading
    // failed, which problem() then says).
    std::optional<ScoredFrame> next();

private:
    struct Pipeline;
    bool open();
    bool seekOnce(double seconds);
    bool rewind();
    std::optional<ScoredFrame> decodeNext();

    QString path_;
    int decodingThreads_;
    std::unique_ptr<Pipeline> pipeline_;
    QString problem_;
    // The picture a seek read to see where it landed, still to be handed out.
    std::optional<ScoredFrame> landed_;
    // Nothing read since the file was opened.
    bool atStart_ = true;
};
