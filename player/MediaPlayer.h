#pragma once

#include <QRect>
#include <QString>

// The position text and the seconds taken from one reading of the player.
struct PositionReading {
    QString text;         // "MM:SS" below an hour, "HH:MM:SS" from an hour on, empty with no media
    double seconds = 0.0;
};

inline constexpr int PlayStatePlaying = 3;

// What the capture workflow needs of the embedded player.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    virtual void open(const QString& path) = 0;   // starts playing once loaded (automatic start)
    virtual void play() = 0;
    virtual void pause() = 0;                     // pauses, never toggles
    virtual void stop() = 0;                      // paused at 0, the media stays open

    // Seconds from the start; 0 with no media. Right after a seek it reports
    // the seek's target.
    virtual double currentPosition() const = 0;
    // Exact seek; a playing player plays on. Asked before the media has
    // loaded, it takes effect once it has.
    virtual void setCurrentPosition(double seconds) = 0;
    virtual QString currentPositionString() const = 0;
    virtual PositionReading readPosition() const = 0;

    virtual int playState() const = 0;            // PlayStatePlaying while playing
    virtual QString status() const = 0;           // short, for the status line
    virtual void setDisplayRect(const QRect& rect) = 0;
};
