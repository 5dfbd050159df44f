#pragma once

#include "MediaPlayer.h"
#include "PositionText.h"

#include <QStringList>
#include <optional>

// A player whose position the test sets by hand; it remembers what it was told.
class ScriptedPlayer : public MediaPlayer {
public:
    double position = 0.0;
    bool hasMedia = false;
    bool playing = false;
    std::optional<QString> positionTextOverride;
    std::optional<int> playStateOverride;
    QString statusText = QStringLiteral("就绪");
    QStringList calls;
    QRect displayRect;

    void open(const QString& path) override
    {
        calls << QStringLiteral("open ") + path;
        hasMedia = true;
        playing = true;
        position = 0.0;
    }
    void play() override { calls << QStringLiteral("play"); playing = true; }
    void pause() override { calls << QStringLiteral("pause"); playing = false; }
    void stop() override { calls << QStringLiteral("stop"); playing = false; position = 0.0; }
    double currentPosition() const override { return position; }
    void setCurrentPosition(double seconds) override
    {
        calls << QStringLiteral("seek %1").arg(seconds);
        position = seconds;
    }
    QString currentPositionString() const override
    {
        if (positionTextOverride)
            return *positionTextOverride;
        return hasMedia ? PositionText(position) : QString();
    }
    PositionReading readPosition() const override { return {currentPositionString(), position}; }
    int playState() const override
    {
        if (playStateOverride)
            return *playStateOverride;
        return hasMedia && playing ? PlayStatePlaying : 2;
    }
    QString status() const override { return statusText; }
    void setDisplayRect(const QRect& rect) override { displayRect = rect; }
};
