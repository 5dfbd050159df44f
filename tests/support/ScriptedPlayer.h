#pragma once

#include "player/MediaPlayer.h"
#include "player/PositionText.h"

#include <QStringList>
#include <optional>

// A player whose position the test sets by hand; it remembers what it was told.
// Nothing reports by itself: a test calls report() where a real player would.
class ScriptedPlayer : public MediaPlayer {
public:
    double seconds = 0.0;   // the position
    bool hasMedia = false;
    bool playing = false;
    std::optional<QString> positionTextOverride;
    std::optional<PlayState> playStateOverride;
    QString statusText = QStringLiteral("就绪");
    double playbackSpeed = 1.0;
    double fps = 0.0;                   // 0: unknown
    double length = 0.0;                // seconds the media lasts; 0: unknown
    QStringList calls;
    QRect displayRect;
    ReportListener listener;
    std::optional<QString> subtitles;   // the script last shown, nothing when hidden
    int subtitleUpdates = 0;            // how often it was handed a script

    void report() const
    {
        if (listener)
            listener();
    }

    void open(const QString& path) override
    {
        calls << QStringLiteral("open ") + path;
        hasMedia = true;
        playing = true;
        seconds = 0.0;
    }
    double frameRate() const override { return fps; }
    double duration() const override { return length; }
    void play() override { calls << QStringLiteral("play"); playing = true; }
    void pause() override { calls << QStringLiteral("pause"); playing = false; }
    void stop() override { calls << QStringLiteral("stop"); playing = false; seconds = 0.0; }
    PositionReading position() const override
    {
        if (positionTextOverride)
            return {*positionTextOverride, seconds};
        return {hasMedia ? PositionText(seconds) : QString(), seconds};
    }
    void seek(double target) override
    {
        calls << QStringLiteral("seek %1").arg(target);
        seconds = target;
    }
    void setSpeed(double speed) override { playbackSpeed = speed; }
    double speed() const override { return playbackSpeed; }
    PlayState playState() const override
    {
        if (playStateOverride)
            return *playStateOverride;
        return hasMedia && playing ? PlayState::Playing : PlayState::Paused;
    }
    QString status() const override { return statusText; }
    void setDisplayRect(const QRect& rect) override { displayRect = rect; }
    void setReportListener(ReportListener reportListener) override { listener = std::move(reportListener); }
    void showSubtitles(const QString& assScript) override
    {
        subtitles = assScript;
        ++subtitleUpdates;
    }
    void hideSubtitles() override { subtitles.reset(); }
};
