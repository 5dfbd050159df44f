#pragma once

#include "player/MediaPlayer.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <memory>

class QAction;

// MediaPlayer over libmpv: the video in a native child widget, with the
// player's own controls (position bar, time, play/pause, volume) below it,
// shown but not enabled, and a context menu with the basic commands.
class MpvPlayer : public QWidget, public MediaPlayer {
    Q_OBJECT
public:
    // `extraOptions` are mpv options set before start-up (tests use vo=null).
    explicit MpvPlayer(QWidget* parent,
                       const QList<QPair<QByteArray, QByteArray>>& extraOptions = {});
    ~MpvPlayer() override;

    void open(const QString& path) override;
    void play() override;
    void pause() override;
    void stop() override;
    PositionReading position() const override;
    PositionReading positionNow() const override;
    void seek(double seconds) override;
    void setSpeed(double speed) override;
    double speed() const override;
    double frameRate() const override;
    double duration() const override;
    PlayState playState() const override;
    QString status() const override;
    void setDisplayRect(const QRect& rect) override;
    void setReportListener(ReportListener listener) override;
    void showSubtitles(const QString& assScript) override;
    void hideSubtitles() override;

    // mpv's text of the subtitle shown now, without its styling.
    QString subtitleText() const;
    // The subtitle tracks mpv holds for the media open now.
    int subtitleTrackCount() const;
    // The checkable "show the preview" entry of the video's context menu;
    // whoever keeps the choice connects to it and sets its check.
    QAction* previewAction() const;

private:
    void addSpeedMenu();
    void connectControls();

    struct Private;
    std::unique_ptr<Private> d;
};
