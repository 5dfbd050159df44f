#pragma once

// What the speech-mark benchmarks share: a clip encoded the way a film's sound
// usually is, a capture session taking marks over it, and the error figures.
#include "AudioBenchTools.h"
#include "capture/CaptureSession.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"

#include "document/Timecode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <memory>

// Mono samples at `sampleRate`, as AAC 96 kb/s in `folder`.
inline std::optional<QString> encodeClip(const std::vector<float>& samples, int sampleRate, const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("speech.m4a"));
    const QByteArray raw(reinterpret_cast<const char*>(samples.data()),
                         static_cast<qsizetype>(samples.size() * sizeof(float)));
    if (!runProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "f32le", "-ar", QString::number(sampleRate),
                                               "-ac", "1", "-i", "-", "-c:a", "aac", "-b:a", "96k", path},
                    raw))
        return std::nullopt;
    return path;
}

// One session over one clip; each line is marked as the keys would take it
// and committed, so that the next start stays after it.
class MarkingSession {
public:
    explicit MarkingSession(const QString& clip)
        : clip_(clip)
    {
        auto player = std::make_unique<ScriptedPlayer>();
        player_ = player.get();
        session_ = std::make_unique<CaptureSession>(std::move(player), SilentPrompts(false));
        session_->startUp();
    }

    // Opens the clip afresh (a new document) and waits for its whole envelope.
    bool open()
    {
        session_->openVideo(clip_);
        if (!WaitFor([&] { return session_->envelope().isFinished() || !session_->envelope().note().isEmpty(); }, 60000))
            return false;
        // The first start only starts playback.
        session_->markStart();
        return session_->envelope().isFinished();
    }

    void prefer(const MarkSettings& settings)
    {
        Preferences preferences = session_->preferences();
        preferences.snapToSpeech = settings.snapToSpeech;
        preferences.snapWindowMs = settings.snapWindowMs;
        preferences.reactionOffsetMs = settings.reactionOffsetMs;
        preferences.fitToWords = false;
        session_->setPreferences(preferences);
    }

    // Committed lines are fitted to their typed words as the program does.
    void preferFittingToWords(bool fitting)
    {
        Preferences preferences = session_->preferences();
        preferences.fitToWords = fitting;
        session_->setPreferences(preferences);
    }

    // The marks the keys gave; with fitting to words, the times the cue
    // holds once its words are fitted.
    std::pair<double, double> markLine(double startKey, double endKey, const QString& typed = QStringLiteral("x"))
    {
        player_->seconds = startKey;
        session_->markStart();
        player_->seconds = endKey;
        session_->markEnd();
        const auto seconds = [](std::optional<qint64> ms) { return ms ? *ms / 1000.0 : -1.0; };
        const std::pair marks{seconds(session_->state().startMs), seconds(session_->state().endMs)};
        QElapsedTimer sinceEnter;
        sinceEnter.start();
        session_->commit(typed);
        commitMs.push_back(sinceEnter.nsecsElapsed() / 1e6);
        if (!session_->preferences().fitToWords)
            return marks;
        WaitFor([&] { return session_->lineFitter().idle(); }, 10000);
        const Cue& cue = session_->cuesNow()->cues.back();
        const QString timeLine = QStringLiteral("%1 --> %2").arg(TimecodeOfMilliseconds(cue.startMs, TimeLineForm::Colon),
                                                                 TimecodeOfMilliseconds(cue.endMs, TimeLineForm::Colon));
        const QString subtitles = session_->state().subtitlePath;
        WaitFor([&] {
            QFile file(subtitles);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(timeLine.toUtf8());
        }, 10000);
        inFileMs.push_back(sinceEnter.nsecsElapsed() / 1e6);
        return {cue.startMs / 1000.0, cue.endMs / 1000.0};
    }

    // For each line: how long Enter's commit kept the program from taking
    // the next key, and until the file held the line as fitted to its words.
    std::vector<double> commitMs;
    std::vector<double> inFileMs;

    AudioEnvelope envelope() const { return session_->envelope().snapshot(); }

private:
    QString clip_;
    ScriptedPlayer* player_ = nullptr;
    std::unique_ptr<CaptureSession> session_;
};

// Signed errors in ms (mark less truth), and the key's own error beside each.
struct MarkErrors {
    std::vector<double> starts;
    std::vector<double> ends;
    int moved = 0;      // marks that left their key
    int worse = 0;      // marks further from the truth than their key
    int marks = 0;

    void add(std::vector<double>& errors, double mark, double key, double truth)
    {
        errors.push_back((mark - truth) * 1000.0);
        ++marks;
        moved += std::abs(mark - key) > 0.0005;
        // Half a millisecond for the timecode's rounding.
        worse += std::abs(mark - truth) > std::abs(key - truth) + 0.0005;
    }
};

inline Figures figuresOf(const std::vector<double>& signedErrors)
{
    std::vector<double> sizes;
    for (const double error : signedErrors)
        sizes.push_back(std::abs(error));
    return {percentile(sizes, 0.5), percentile(sizes, 0.95), percentile(sizes, 1.0)};
}

inline double meanOf(const std::vector<double>& values)
{
    double mean = 0.0;
    for (const double value : values)
        mean += value / static_cast<double>(values.size());
    return mean;
}
