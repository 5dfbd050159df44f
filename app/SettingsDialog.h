#pragma once

#include "app/KeysPage.h"
#include "style/Preferences.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;

// What the keys page lists and how it learns what another program holds.
struct KeyChoices {
    std::vector<ActionEntry> actions;
    KeyProbe probe;
};

// The timing preferences: snapping to speech with its window, the reaction
// offset, the shot-change rules, the mark sounds, the playback speed, whether the audio strip
// is shown, the delivery rules cues are checked against and the spelling
// dictionary. It edits
// a copy; the caller keeps it when the dialog is accepted.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `keysNow` names what presses F9, F10, F7 and F8 now, as the desktop
    // or the keyboard has them; without actions there is no keys page.
    SettingsDialog(const Preferences& preferences, const QString& keysNow, QWidget* parent, KeyChoices keys = {});

    Preferences preferences() const;

private:
    QGroupBox* timingGroup();
    QGroupBox* playbackGroup();
    QGroupBox* deliveryGroup();
    QGroupBox* spellingGroup();
    QGroupBox* keysGroup(const QString& keysNow);
    QWidget* generalPage();
    QWidget* keysTab(const QString& keysNow, KeyChoices keys);
    RuleSet customRules() const;

    Preferences preferences_;
    QCheckBox* snapToSpeech_ = nullptr;
    QSpinBox* snapWindowMs_ = nullptr;
    QCheckBox* holdToSpot_ = nullptr;
    QCheckBox* markSounds_ = nullptr;
    QCheckBox* fitToWords_ = nullptr;
    QSpinBox* reactionOffsetMs_ = nullptr;
    QDoubleSpinBox* playbackSpeed_ = nullptr;
    QCheckBox* audioStripShown_ = nullptr;
    QCheckBox* snapToShots_ = nullptr;
    QComboBox* ruleSet_ = nullptr;
    QComboBox* globalKeys_ = nullptr;
    QComboBox* spellLanguage_ = nullptr;
    KeysPage* keysPage_ = nullptr;
    QGroupBox* customRules_ = nullptr;
    QDoubleSpinBox* ruleCharsPerSecond_ = nullptr;
    QSpinBox* ruleCharsPerLine_ = nullptr;
    QSpinBox* ruleLinesPerCue_ = nullptr;
    QSpinBox* ruleMinDurationMs_ = nullptr;
    QSpinBox* ruleMaxDurationMs_ = nullptr;
    QSpinBox* ruleMinGapFrames_ = nullptr;
    QSpinBox* ruleChainFrames_ = nullptr;
};
