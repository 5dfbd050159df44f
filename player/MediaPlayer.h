#pragma once

#include <QRect>
#include <QString>
#include <cmath>
#include <functional>

// The position text and the seconds taken from one reading of the player.
struct PositionReading {
    QString text;         // "MM:SS" below an hour, "HH:MM:SS" from an hour on, empty with no media
    double seconds = 0.0;
    // The same position in whole milliseconds, as its Timecode has them.
    qint64 milliseconds() const;
};

// Playback speeds offered; the pitch is kept at every one of them.
inline constexpr double MinimumSpeed = 0.5;
inline constexpr double MaximumSpeed = 2.0;

enum class PlayState {
    Ready,          // no media, or media that failed to open
    Transitioning,  // opening
    Stopped,        // paused at 0 by stop()
    Paused,
    Playing,
    MediaEnded,
};

// What the capture workflow needs of the embedded player.
class MediaPlayer {
public:
    // Called on the GUI thread whenever the position, the play state or the
    // status may have changed; nothing needs to poll the player.
    using ReportListener = std::function<void()>;

    virtual ~MediaPlayer() = default;

    virtual void open(const QString& path) = 0;   // starts playing once loaded (automatic start)
    virtual void play() = 0;
    virtual void pause() = 0;                     // pauses, never toggles
    virtual void stop() = 0;                      // paused at 0, the media stays open

    // Seconds from the start (0 with no media) and their text, from one
    // reading. Right after a seek it reports the seek's target.
    virtual PositionReading position() const = 0;
    // The position this moment, asked of the player itself rather than
    // taken from its last report; for a time that must not lag behind.
    virtual PositionReading positionNow() const { return position(); }
    // Exact seek; a playing player plays on. Asked before the media has
    // loaded, it takes effect once it has.
    virtual void seek(double seconds) = 0;
    // The same seek to a time in whole milliseconds, as the capture workflow holds times.
    void seekMilliseconds(qint64 milliseconds) { seek(milliseconds / 1000.0); }

    // A factor of normal speed; positions stay in media time.
    virtual void setSpeed(double speed) = 0;
    virtual double speed() const = 0;

    // Frames per second of the video; 0 when unknown.
    virtual double frameRate() const { return 0.0; }
    // Seconds the media lasts; 0 when unknown.
    virtual double duration() const { return 0.0; }
    // To the nearest millisecond, as a cue's end may reach it.
    qint64 durationMilliseconds() const { return std::llround(duration() * 1000.0); }

    virtual PlayState playState() const = 0;
    virtual QString status() const = 0;           // short, for the status line
    virtual void setDisplayRect(const QRect& rect) = 0;
    virtual void setReportListener(ReportListener listener) = 0;

    // Cues drawn over the video from an ASS script held in memory, in place
    // of those shown before; kept across the opening of another file.
    virtual void showSubtitles(const QString& assScript) = 0;
    virtual void hideSubtitles() = 0;
};
