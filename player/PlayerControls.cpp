#include "player/PlayerControls.h"

#include "player/PositionText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace {

// The position bar counts in tenths of a second.
int barSteps(double seconds)
{
    return static_cast<int>(qMax(0.0, seconds) * 10);
}

}

PlayerControls::PlayerControls(int volume, QWidget* parent)
    : QWidget(parent)
    , positionBar_(new QSlider(Qt::Horizontal, this))
    , timeText_(new QLabel(this))
    , speedText_(new QLabel(this))
    , playPause_(new QToolButton(this))
    , volume_(new QSlider(Qt::Horizontal, this))
{
    volume_->setRange(0, 100);
    volume_->setValue(volume);
    volume_->setMaximumWidth(80);
    playPause_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(playPause_);
    layout->addWidget(positionBar_, 1);
    layout->addWidget(timeText_);
    layout->addWidget(speedText_);
    layout->addWidget(volume_);
    speedText_->setObjectName(QStringLiteral("speedText"));
    showNoMedia();
    showSpeed(1.0);
}

void PlayerControls::showState(double position, double duration, bool playing)
{
    positionBar_->setRange(0, barSteps(duration));
    positionBar_->setValue(barSteps(position));
    timeText_->setText(PositionText(position) + QStringLiteral(" / ") + PositionText(duration));
    showPlaying(playing);
}

void PlayerControls::showNoMedia()
{
    positionBar_->setRange(0, 0);
    timeText_->setText(QStringLiteral("00:00 / 00:00"));
    showPlaying(false);
}

// Setting an icon repaints even when it is the same one.
void PlayerControls::showPlaying(bool playing)
{
    if (playing == playing_)
        return;
    playing_ = playing;
    playPause_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void PlayerControls::showSpeed(double speed)
{
    speedText_->setText(tr("%1×").arg(speed));
}
