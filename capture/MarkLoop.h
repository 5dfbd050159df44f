#pragma once

#include "audio/MarkRule.h"
#include "capture/CaptureState.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class EnvelopeLoader;
class MediaPlayer;
class ShotLoader;
class SubtitleDocument;
struct Preferences;

// The two times of a cue, or the two marks of the line that loops.
enum class CueEdge { Start, End };

// What a mark key did: the start or the end marked, or either left at the
// key because no speech was near to snap to.
enum class MarkEvent { StartMarked, EndMarked, NotSnapped };

// The marks of the line being captured and the loop between them: where F9
// and F10 put them (snapped to speech and shot changes as the preferences
// say), a held start key marking both, and playback going back to the start
// mark each time it runs past the end mark.
class MarkLoop : public QObject {
    Q_OBJECT
public:
    // What the marks are read from and act on, all owned by the session.
    struct Surroundings {
        CaptureState& state;
        const Preferences& preferences;
        const SubtitleDocument& document;
        const EnvelopeLoader& envelope;
        const ShotLoader& shots;
        const std::unique_ptr<MediaPlayer>& player;
        std::function<void(qint64 milliseconds)> seek;
        // The position as the fields show it, after the resume it may start.
        std::function<QString()> timecodeNow;
        std::function<double()> frameRate;
    };

    explicit MarkLoop(Surroundings surroundings);

    void markStart(qint64 keyLagMs);
    void markEnd(qint64 keyLagMs);
    bool awaitsStartKeyRelease() const { return startKeyHeldFromMs_.has_value(); }
    void startKeyReleased(qint64 keyLagMs);
    static constexpr qint64 MinimumHoldMilliseconds = 300;
    void redoMarks();
    // Playback past the end mark: back to the start, and where it got to kept.
    void wrapAtEnd();
    // With snapToShots: a time near a shot change moved as the 12-frame rules say.
    qint64 onShots(CueEdge edge, qint64 milliseconds, qint64 cueStartMs) const;
    // The speech the loudness finds from `fromSeconds` to `toSeconds`, the
    // voice detector widening it, and what the voice detector alone finds;
    // the seconds before `fromSeconds` are read too, for the floors to settle on.
    std::pair<SpeechRegions, SpeechRegions> speechWithin(double fromSeconds, double toSeconds) const;

signals:
    void viewChanged();
    void statusShown(const QString& status);
    void lineMarked();    // its text is wanted next
    void marked(MarkEvent event);

private:
    // The key's time and its text: now, or `keyLagMs` earlier in the video while it plays.
    std::pair<qint64, QString> keyMoment(qint64 keyLagMs);
    // Where a mark taken now lands, by the snapping and offset preferences.
    qint64 placeMark(qint64 keyMs, MarkKind kind);
    qint64 placeMarkBySpeech(qint64 keyMs, MarkKind kind);
    void lockMarks();
    void tellMarked(MarkKind kind);

    Surroundings around_;
    // Where playback stood when the held start key went down.
    std::optional<qint64> startKeyHeldFromMs_;
    // The mark being placed was to snap to speech and found none.
    bool missedSpeech_ = false;
};
