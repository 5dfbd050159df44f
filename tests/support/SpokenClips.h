#pragma once

// Speech whose first and last voiced moments are known: lines spoken by
// espeak-ng, and recordings of real speech (pocketsphinx-testdata), read
// back as samples by ffmpeg.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

inline const char* const RecordedSpeechFolder = "/usr/share/pocketsphinx/test/data";

struct SpeechBounds {
    double onset = 0.0;   // seconds into the samples
    double end = 0.0;
};

// Mono float samples of any file ffmpeg reads (`.raw` is taken as 16 kHz
// 16-bit mono, as pocketsphinx's recordings are), at `sampleRate`.
inline std::optional<std::vector<float>> decodedSamples(const QString& path, int sampleRate)
{
    QStringList arguments{"-v", "error"};
    if (path.endsWith(QStringLiteral(".raw")))
        arguments << "-f" << "s16le" << "-ar" << "16000" << "-ac" << "1";
    arguments << "-i" << path << "-f" << "f32le" << "-ac" << "1" << "-ar" << QString::number(sampleRate) << "-";
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return std::nullopt;
    const QByteArray raw = ffmpeg.readAllStandardOutput();
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    if (samples.empty())
        return std::nullopt;
    return samples;
}

// Between the first and the last sample as loud as `level`: where a
// synthetic voice, with nothing under it, starts and stops.
inline std::optional<SpeechBounds> loudSampleBounds(const std::vector<float>& samples, int sampleRate, float level)
{
    const auto loud = [level](float sample) { return std::abs(sample) >= level; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end())
        return std::nullopt;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    return SpeechBounds{double(first - samples.begin()) / sampleRate, double(last - samples.begin()) / sampleRate};
}

inline std::vector<float> frameLevelsDb(const std::vector<float>& samples, int frameSamples)
{
    std::vector<float> levels;
    for (std::size_t at = 0; at + frameSamples <= samples.size(); at += frameSamples) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + frameSamples; ++i)
            sum += double(samples[i]) * samples[i];
        levels.push_back(float(10.0 * std::log10(sum / frameSamples + 1e-12)));
    }
    return levels;
}

// The level of a voiced frame in a clean recording: max(floor + 15 dB,
// peak - 40 dB), the floor being the 10th percentile of its frame levels.
inline float voicedFrameThresholdDb(std::vector<float> levels)
{
    std::sort(levels.begin(), levels.end());
    const float floor = levels[std::min(levels.size() - 1, std::size_t(0.10 * levels.size()))];
    return std::max(floor + 15.0f, levels.back() - 40.0f);
}

// A clean recording's first voiced 10 ms frame, and the end of its last.
inline std::optional<SpeechBounds> voicedFrameBounds(const std::vector<float>& samples, int sampleRate)
{
    const std::vector<float> levels = frameLevelsDb(samples, sampleRate / 100);
    if (levels.empty())
        return std::nullopt;
    const float threshold = voicedFrameThresholdDb(levels);
    const auto above = [&](float level) { return level >= threshold; };
    const auto first = std::find_if(levels.begin(), levels.end(), above);
    const auto last = std::find_if(levels.rbegin(), levels.rend(), above).base();
    return SpeechBounds{(first - levels.begin()) / 100.0, (last - levels.begin()) / 100.0};
}
