#include "style/Preferences.h"

#include "style/StyleSettingsStore.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace {

QString StoredText(const QString& name)
{
    try {
        return ReadStyleValue(name);
    } catch (const std::exception&) {
        return {};
    }
}

// Only the exact "1" turns a default-off switch on and "0" a default-on one off.
bool ReadSwitch(const QString& name, bool defaultValue)
{
    const QString text = StoredText(name);
    return defaultValue ? text != u"0" : text == u"1";
}

int ReadInt(const QString& name, int defaultValue, int lowest, int highest)
{
    bool ok = false;
    const int value = StoredText(name).trimmed().toInt(&ok);
    return ok ? std::clamp(value, lowest, highest) : defaultValue;
}

double ReadSpeed(const QString& name, double defaultValue)
{
    bool ok = false;
    const double value = StoredText(name).trimmed().toDouble(&ok);
    return ok ? std::clamp(value, 0.5, 2.0) : defaultValue;
}

QString SwitchText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

Preferences ReadPreferences()
{
    const Preferences defaults;
    Preferences read;
    read.srtStandard = ReadSwitch(PreferenceNames::SrtStandard, defaults.srtStandard);
    read.previewShown = ReadSwitch(PreferenceNames::PreviewShown, defaults.previewShown);
    read.snapToSpeech = ReadSwitch(PreferenceNames::SnapToSpeech, defaults.snapToSpeech);
    read.snapWindowMs = ReadInt(PreferenceNames::SnapWindowMs, defaults.snapWindowMs, 50, 3000);
    read.reactionOffsetMs = ReadInt(PreferenceNames::ReactionOffsetMs, defaults.reactionOffsetMs, 0, 2000);
    read.playbackSpeed = ReadSpeed(PreferenceNames::PlaybackSpeed, defaults.playbackSpeed);
    read.audioStripShown = ReadSwitch(PreferenceNames::AudioStripShown, defaults.audioStripShown);
    return read;
}

void WritePreferences(const Preferences& preferences)
{
    WriteStoreValue(PreferenceNames::SrtStandard, SwitchText(preferences.srtStandard));
    WriteStoreValue(PreferenceNames::PreviewShown, SwitchText(preferences.previewShown));
    WriteStoreValue(PreferenceNames::SnapToSpeech, SwitchText(preferences.snapToSpeech));
    WriteStoreValue(PreferenceNames::SnapWindowMs, QString::number(preferences.snapWindowMs));
    WriteStoreValue(PreferenceNames::ReactionOffsetMs, QString::number(preferences.reactionOffsetMs));
    WriteStoreValue(PreferenceNames::PlaybackSpeed, QString::number(preferences.playbackSpeed, 'g', 3));
    WriteStoreValue(PreferenceNames::AudioStripShown, SwitchText(preferences.audioStripShown));
}
