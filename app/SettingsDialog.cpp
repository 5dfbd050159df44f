#include "app/SettingsDialog.h"

#include "player/MediaPlayer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

SettingsDialog::SettingsDialog(const Preferences& preferences, QWidget* parent)
    : QDialog(parent)
    , preferences_(preferences)
{
    setWindowTitle(tr("设置"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(timingGroup());
    layout->addWidget(playbackGroup());
    layout->addWidget(buttons);
}

QGroupBox* SettingsDialog::timingGroup()
{
    auto* group = new QGroupBox(tr("打点"), this);
    snapToSpeech_ = new QCheckBox(tr("对齐到语音的开始和结束"), group);
    snapToSpeech_->setObjectName(QStringLiteral("snapToSpeech"));
    snapToSpeech_->setChecked(preferences_.snapToSpeech);
    snapWindowMs_ = new QSpinBox(group);
    snapWindowMs_->setObjectName(QStringLiteral("snapWindowMs"));
    snapWindowMs_->setRange(50, 3000);
    snapWindowMs_->setSingleStep(50);
    snapWindowMs_->setSuffix(tr(" 毫秒"));
    snapWindowMs_->setValue(preferences_.snapWindowMs);
    reactionOffsetMs_ = new QSpinBox(group);
    reactionOffsetMs_->setObjectName(QStringLiteral("reactionOffsetMs"));
    reactionOffsetMs_->setRange(0, 2000);
    reactionOffsetMs_->setSingleStep(10);
    reactionOffsetMs_->setSuffix(tr(" 毫秒"));
    reactionOffsetMs_->setValue(preferences_.reactionOffsetMs);
    reactionOffsetMs_->setToolTip(tr("未对齐到语音时，从按键时刻减去的反应时间"));
    holdToSpot_ = new QCheckBox(tr("按住 F9 打点：按下标记开始，松开标记结束"), group);
    holdToSpot_->setObjectName(QStringLiteral("holdToSpot"));
    holdToSpot_->setChecked(preferences_.holdToSpot);

    auto* form = new QFormLayout(group);
    form->addRow(snapToSpeech_);
    form->addRow(tr("向前查找范围："), snapWindowMs_);
    form->addRow(tr("反应时间补偿："), reactionOffsetMs_);
    form->addRow(holdToSpot_);
    return group;
}

QGroupBox* SettingsDialog::playbackGroup()
{
    auto* group = new QGroupBox(tr("播放"), this);
    playbackSpeed_ = new QDoubleSpinBox(group);
    playbackSpeed_->setObjectName(QStringLiteral("playbackSpeed"));
    playbackSpeed_->setRange(MinimumSpeed, MaximumSpeed);
    playbackSpeed_->setSingleStep(0.05);
    playbackSpeed_->setDecimals(2);
    playbackSpeed_->setSuffix(tr("×"));
    playbackSpeed_->setValue(preferences_.playbackSpeed);
    audioStripShown_ = new QCheckBox(tr("在视频下方显示音频条"), group);
    audioStripShown_->setObjectName(QStringLiteral("audioStripShown"));
    audioStripShown_->setChecked(preferences_.audioStripShown);

    auto* form = new QFormLayout(group);
    form->addRow(tr("播放速度（保持音调）："), playbackSpeed_);
    form->addRow(audioStripShown_);
    return group;
}

Preferences SettingsDialog::preferences() const
{
    Preferences edited = preferences_;
    edited.snapToSpeech = snapToSpeech_->isChecked();
    edited.snapWindowMs = snapWindowMs_->value();
    edited.reactionOffsetMs = reactionOffsetMs_->value();
    edited.holdToSpot = holdToSpot_->isChecked();
    edited.playbackSpeed = playbackSpeed_->value();
    edited.audioStripShown = audioStripShown_->isChecked();
    return edited;
}
