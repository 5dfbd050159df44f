#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

// The bar under the video: position bar, time text with the playback speed
// beside it, play/pause button and volume slider. It only shows the player's
// state; nothing here drives it.
class PlayerControls : public QWidget {
    Q_OBJECT
public:
    PlayerControls(int volume, QWidget* parent);

    void showState(double position, double duration, bool playing);
    void showNoMedia();
    void showSpeed(double speed);

private:
    void showPlaying(bool playing);

    QSlider* positionBar_;
    QLabel* timeText_;
    QLabel* speedText_;
    QToolButton* playPause_;
    QSlider* volume_;
    bool playing_ = false;
};
