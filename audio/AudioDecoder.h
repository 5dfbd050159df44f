#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Mono samples of one decoded frame; firstSample counts from the media's start
// at the stream's own sample rate.
struct DecodedSamples {
    std::int64_t firstSample = 0;
    std::vector<float> samples;
};

// The best audio stream of a media file through libavformat and libavcodec,
// mixed down to mono float by libswresample (no change of rate, so sample
// times stay exact). Not thread-safe: one thread owns it.
class AudioDecoder {
public:
    // Asked during blocking reads; true makes them give up.
    using Interrupted = std::function<bool()>;

    AudioDecoder(const QString& path, Interrupted interrupted);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Empty when the audio can be read; otherwise the note for the user.
    QString problem() const { return problem_; }
    int sampleRate() const;
    // 0 when the file does not say, or claims a length no real media has.
    double durationSeconds() const;

    // Moves to a point at or before `seconds` (or to the first frame after
    // it when nothing lies before); the next frame tells where. False when
    // the file cannot seek (or reading failed).
    bool seek(double seconds);
    // The next frame, or nothing at the end of the stream (or when reading
    // failed, which problem() then says).
    std::optional<DecodedSamples> next();

private:
    struct Codec;
    void open();
    bool seekOnce(double seconds);
    bool rewind();
    std::optional<DecodedSamples> decodeNext();

    QString path_;
    // Holds the FFmpeg contexts together with what they call back into.
    std::unique_ptr<Codec> codec_;
    QString problem_;
    // The frame a seek read to see where it landed, still to be handed out.
    std::optional<DecodedSamples> landed_;
    // Nothing read since the file was opened.
    bool atStart_ = true;
};
