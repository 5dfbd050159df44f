/*
 * Feeds the player's state into a row of widgets and sends what the user does there back out as
 * signals. The position slider carries both directions, and its valueChanged fires for either, so
 * showing_ is set while the code itself moves the slider; otherwise each position report would
 * return as a seek request. Clicks beside the handle pass through eventFilter, drags are told on
 * release.
 */
#include "player/PlayerControls.h"

#include "player/PositionText.h"
#include "player/SpokenTime.h"

#include "document/Timecode.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <algorithm>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace {

// The position bar counts in tenths of a second.
int barSteps(double seconds)
{
    // Cut to the step below, negatives to 0: 12.34 s is step 123, which is sent back as 12.3 s.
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
    // Set before valueChanged is connected below, so the starting volume is not announced as a
    // choice.
    volume_->setValue(volume);
    volume_->setMaximumWidth(80);
    // Must match playing_, which starts false: showPlaying(false) returns early and would never
    // set this icon and name.
    playPause_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    playPause_->setAccessibleName(tr("播放"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(playPause_);
    layout->addWidget(positionBar_, 1);
    layout->addWidget(timeText_);
    layout->addWidget(speedText_);
    layout->addWidget(volume_);
    speedText_->setObjectName(QStringLiteral("speedText"));
    playPause_->setObjectName(QStringLiteral("playPauseButton"));
    positionBar_->setObjectName(QStringLiteral("positionBar"));
    volume_->setObjectName(QStringLiteral("volumeBar"));
    positionBar_->setAccessibleName(tr("播放位置"));
    volume_->setAccessibleName(tr("音量"));
    // A click on the bar goes where it was clicked, as in any player.
    positionBar_->installEventFilter(this);
    connect(playPause_, &QToolButton::clicked, this, &PlayerControls::playPauseClicked);
    // Lets through key, wheel and click changes at once. Changes during a drag are held back, so
    // dragging does not ask for a seek at every step.
    connect(positionBar_, &QSlider::valueChanged, this, [this](int value) {
        if (!showing_ && !positionBar_->isSliderDown())
            emit positionChosen(value / 10.0);
    });
    connect(positionBar_, &QSlider::sliderReleased, this,
            [this] { emit positionChosen(positionBar_->value() / 10.0); });
    connect(volume_, &QSlider::valueChanged, this, &PlayerControls::volumeChosen);
    showNoMedia();
    showSpeed(1.0);
}

void PlayerControls::showState(double position, double duration, bool playing)
{
    showing_ = true;
    // Inside the guard too: a shorter range can clamp the value and so fire valueChanged.
    positionBar_->setRange(0, barSteps(duration));
    // Held by the user, the bar stays where the hand is.
    if (!positionBar_->isSliderDown())
        positionBar_->setValue(barSteps(position));
    showing_ = false;
    timeText_->setText(PositionText(position) + QStringLiteral(" / ") + PositionText(duration));
    showPositionToScreenReader(position, duration);
    showPlaying(playing);
}

bool PlayerControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != positionBar_ || event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    const auto* click = static_cast<QMouseEvent*>(event);
    QStyleOptionSlider option;
    // initFrom fills in only the general widget state; the style needs the slider fields below to
    // place the handle.
    option.initFrom(positionBar_);
    option.orientation = Qt::Horizontal;
    option.minimum = positionBar_->minimum();
    option.maximum = positionBar_->maximum();
    option.sliderPosition = positionBar_->sliderPosition();
    const QRect handle = positionBar_->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, positionBar_);
    if (click->button() != Qt::LeftButton || handle.contains(click->position().toPoint()))
        return false;   // the handle is dragged as usual
    const int span = std::max(1, positionBar_->width() - handle.width());
    // Centres the handle on the click. With a bar 210 wide, a handle of 10 and a range of 0 to
    // 1000, a click at x = 110 gives 105 of a span of 200, so step 525, or 52.5 s.
    const int at = int(click->position().x()) - handle.width() / 2;
    // Sent on as positionChosen by the valueChanged connection; a click that lands on the present
    // step sends nothing.
    positionBar_->setValue(QStyle::sliderValueFromPosition(positionBar_->minimum(), positionBar_->maximum(), at, span));
    return true;
}

void PlayerControls::showNoMedia()
{
    showing_ = true;
    // Pulls the value down to 0, which without the guard would go out as a request for position 0.
    positionBar_->setRange(0, 0);
    showing_ = false;
    timeText_->setText(QStringLiteral("00:00 / 00:00"));
    showPlaying(false);
}

// In whole seconds, so that a screen reader hears of it once a second at
// most while it plays, not at every frame.
void PlayerControls::showPositionToScreenReader(double position, double duration)
{
    // Integer division drops the part below a second: 12900 ms becomes 12000.
    const auto wholeSeconds = [](double seconds) { return PositionMilliseconds(seconds) / 1000 * 1000; };
    const QString said = tr("%1，共 %2").arg(SpokenTime(wholeSeconds(position)), SpokenTime(wholeSeconds(duration)));
    if (positionBar_->accessibleDescription() != said)
        positionBar_->setAccessibleDescription(said);
}

// Setting an icon repaints even when it is the same one.
void PlayerControls::showPlaying(bool playing)
{
    if (playing == playing_)
        return;
    playing_ = playing;
    playPause_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    // Named by what a press does now.
    playPause_->setAccessibleName(playing ? tr("暂停") : tr("播放"));
}

void PlayerControls::showSpeed(double speed)
{
    speedText_->setText(tr("%1×").arg(speed));
    speedText_->setAccessibleName(tr("播放速度 %1 倍").arg(speed));
}
