#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A stretch of a media file's sound as a speech recogniser takes it: mono,
// 16 kHz, 16 bits. A little dither is added, as recognisers find nothing in
// digital silence.
struct SpeechClip {
    static constexpr int SampleRate = 16000;
    double startSeconds = 0.0;    // where the first sample lies in the media
    std::vector<std::int16_t> samples;
};

// From `fromSeconds` to `toSeconds` of `path`'s best audio stream (less
// where the stream is shorter); nothing when it cannot be read or holds no
// sound there. Blocks: for a worker thread.
std::optional<SpeechClip> ReadSpeechClip(const QString& path, double fromSeconds, double toSeconds,
                                         std::function<bool()> interrupted = {});
