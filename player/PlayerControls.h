#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

// The bar under the video: position bar, time text with the playback speed
// beside it, play/pause button and volume slider. It shows the player's state
// and says what the user asks of it.
class PlayerControls : public QWidget {
    Q_OBJECT
public:
    PlayerControls(int volume, QWidget* parent);

    void showState(double position, double duration, bool playing);
    void showNoMedia();
    void showSpeed(double speed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void playPauseClicked();
    void positionChosen(double seconds);
    void volumeChosen(int volume);

private:
    void showPlaying(bool playing);
    void showPositionToScreenReader(double position, double duration);

    QSlider* positionBar_;
    QLabel* timeText_;
    QLabel* speedText_;
    QToolButton* playPause_;
    QSlider* volume_;
    bool playing_ = false;
    bool showing_ = false;   // the bar follows the player: no choice of the user's
};
