#pragma once

#include "style/Preferences.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;

// The timing preferences: snapping to speech with its window, the reaction
// offset, the playback speed and whether the audio strip is shown. It edits
// a copy; the caller keeps it when the dialog is accepted.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(const Preferences& preferences, QWidget* parent);

    Preferences preferences() const;

private:
    QGroupBox* timingGroup();
    QGroupBox* playbackGroup();

    Preferences preferences_;
    QCheckBox* snapToSpeech_ = nullptr;
    QSpinBox* snapWindowMs_ = nullptr;
    QCheckBox* holdToSpot_ = nullptr;
    QSpinBox* reactionOffsetMs_ = nullptr;
    QDoubleSpinBox* playbackSpeed_ = nullptr;
    QCheckBox* audioStripShown_ = nullptr;
};
