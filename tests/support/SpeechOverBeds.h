#pragma once

// Lines of speech whose edges are known, over the beds a film's sound puts
// under them: espeak-ng's lines and real recordings, mixed by ffmpeg.
#include "support/SpokenClips.h"
#include "audio/AudioClips.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

// Where the speech is placed in each clip, after bed alone.
inline constexpr double LeadSeconds = 2.0;
inline constexpr double TailSeconds = 2.0;
// A sample this loud (-40 dBFS) is where a line of espeak-ng starts or ends.
inline constexpr float EspeakSampleLevel = 0.01f;

// Beds as lavfi sources, `seconds` long at 48 kHz, the same noise every run. The speech of espeak-ng
// and of the recordings has an RMS of about -20 dBFS.
inline QString roomTone(double seconds)    // about 20 dB below the speech
{
    return QStringLiteral("anoisesrc=c=pink:a=0.06:r=48000:seed=11:d=%1,lowpass=f=1000").arg(seconds);
}

inline QString musicBed(double seconds)    // a chord with a 5 Hz tremolo and a snare-like snap every beat, about 14 dB below
{
    return QStringLiteral("aevalsrc='0.025*(sin(2*PI*220*t)+sin(2*PI*277.2*t)+sin(2*PI*329.6*t)+0.5*sin(2*PI*440*t))"
                          "*(0.65+0.35*sin(2*PI*5*t))+0.08*(random(0)-0.5)*exp(-mod(t,0.5)/0.03)':s=48000:d=%1")
        .arg(seconds);
}

inline QString whiteNoise(double seconds)
{
    return QStringLiteral("anoisesrc=c=white:a=0.02:r=48000:seed=12:d=%1").arg(seconds);
}

inline QString trafficRumble(double seconds)   // brown noise that swells as cars pass
{
    return QStringLiteral("anoisesrc=c=brown:a=0.08:r=48000:seed=13:d=%1,volume='0.3+0.7*pow(sin(PI*t/6),2)':eval=frame")
        .arg(seconds);
}

inline QString faintNoise(double seconds)      // -60 dBFS: a clean studio
{
    return QStringLiteral("anoisesrc=c=white:a=0.002:r=48000:seed=14:d=%1").arg(seconds);
}

using BedSource = QString (*)(double);

// A line of speech and where in its clip it really starts and stops.
struct SpokenLine {
    QString speechPath;
    SpeechBounds bounds;
};

inline std::optional<SpokenLine> espeakLine(const QTemporaryDir& folder, const QString& text)
{
    const QString path = folder.filePath(QStringLiteral("line.wav"));
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), path, text});
    if (!espeak.waitForFinished(60000) || espeak.exitCode() != 0)
        return std::nullopt;
    const auto samples = decodedSamples(path, 22050);
    const auto bounds = samples ? loudSampleBounds(*samples, 22050, EspeakSampleLevel) : std::nullopt;
    if (!bounds)
        return std::nullopt;
    return SpokenLine{path, *bounds};
}

inline std::optional<SpokenLine> recordedLine(const QString& name)
{
    const QString path = QDir(QString::fromLatin1(RecordedSpeechFolder)).filePath(name);
    const auto samples = QFileInfo::exists(path) ? decodedSamples(path, 16000) : std::nullopt;
    const auto bounds = samples ? voicedFrameBounds(*samples, 16000) : std::nullopt;
    if (!bounds)
        return std::nullopt;
    return SpokenLine{path, *bounds};
}

// The speech LeadSeconds into its bed, as AAC at 96 kb/s; a `fileName`
// ending in .mp4 gets a small moving picture too, as a video a player shows.
inline QString mixedClip(const QTemporaryDir& folder, const SpokenLine& line, BedSource bed,
                         const QString& fileName = QStringLiteral("mixed.m4a"))
{
    QStringList inputs;
    if (line.speechPath.endsWith(QStringLiteral(".raw")))
        inputs << "-f" << "s16le" << "-ar" << "16000" << "-ac" << "1";
    const double seconds = LeadSeconds + line.bounds.end + TailSeconds;
    inputs << "-i" << line.speechPath << "-f" << "lavfi" << "-i" << bed(seconds);
    const QString mix = QStringLiteral("[0:a]aresample=48000,adelay=%1:all=1,apad[s];[1:a][s]amix=inputs=2:duration=first:"
                                       "normalize=0[a]")
                            .arg(LeadSeconds * 1000);
    QStringList outputs{"-filter_complex", mix, "-map", "[a]", "-ac", "1", "-c:a", "aac", "-b:a", "96k"};
    if (fileName.endsWith(QStringLiteral(".mp4"))) {
        inputs << "-f" << "lavfi" << "-i" << QStringLiteral("testsrc2=size=64x48:rate=25:duration=%1").arg(seconds);
        outputs << "-map" << "2:v" << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-pix_fmt" << "yuv420p";
    }
    return makeClip(folder, fileName, inputs + outputs);
}
