/*
 * Translates between Preferences and the text values in the settings store. Reading goes value by
 * value: each reader returns the stored value if it is usable and the default otherwise, and adds
 * a line to a shared problem list when it had to reject something. ReadPreferences() and
 * PreferenceProblems() run the same read and each keep one half of its result. WritePreferences()
 * stores the values under the names they are read from.
 */
#include "style/Preferences.h"

#include "style/StyleSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cmath>
#include <exception>
#include <optional>
#include <type_traits>

namespace {

// The preferences are complete even when there are problems, since a rejected value has already
// been replaced or dropped.
struct Reading {
    Preferences preferences;
    QStringList problems;
};

// Nothing when the value is absent or blank; a value that is not text
// counts as unreadable.
std::optional<QString> StoredText(const QString& name, QStringList& problems)
{
    try {
        const QString text = ReadStyleValue(name).trimmed();
        // A blank value counts as absent, so it gives the default without a problem line.
        return text.isEmpty() ? std::nullopt : std::optional(text);
    } catch (const std::exception&) {
        // The problem is noted here, so callers treat the empty result like an absent value and
        // add no second line.
        problems << QCoreApplication::translate("Preferences", "%1：不是文本值").arg(name);
        return std::nullopt;
    }
}

// For problem lines only; the stored form of a switch comes from SwitchText().
QString SwitchWord(bool on)
{
    return on ? QCoreApplication::translate("Preferences", "开") : QCoreApplication::translate("Preferences", "关");
}

bool ReadSwitch(const QString& name, bool defaultValue, QStringList& problems)
{
    const std::optional<QString> text = StoredText(name, problems);
    if (!text)
        return defaultValue;
    // Case does not matter, so True and YES are taken, but the problem line quotes the text as it
    // was written.
    const QString word = text->toLower();
    if (word == u"true" || word == u"yes" || word == u"1")
        return true;
    if (word == u"false" || word == u"no" || word == u"0")
        return false;
    problems << QCoreApplication::translate("Preferences", "%1=%2：应为 true 或 false（也可写 yes/no、1/0），改用默认值（%3）")
                    .arg(name, *text, SwitchWord(defaultValue));
    return defaultValue;
}

template <typename Number>
QString RangeProblem(const QString& name, const QString& text, Number lowest, Number highest, Number defaultValue)
{
    const QString problem = std::is_integral_v<Number>
        ? QCoreApplication::translate("Preferences", "%1=%2：应为 %3 到 %4 之间的整数，改用默认值（%5）")
        : QCoreApplication::translate("Preferences", "%1=%2：应为 %3 到 %4 之间的数，改用默认值（%5）");
    // All the places are filled by one arg() call, so a `%1` inside the stored text is not
    // replaced in turn. A limit of 100.0 prints as 100.
    return problem.arg(name, text, QString::number(lowest), QString::number(highest), QString::number(defaultValue));
}

// A whole number is held as a double while its range is checked.
template <typename Number>
Number ReadNumber(const QString& name, Number defaultValue, Number lowest, Number highest, QStringList& problems)
{
    const std::optional<QString> text = StoredText(name, problems);
    if (!text)
        return defaultValue;
    bool ok = false;
    // toInt() rejects 42.5 for a whole-number setting instead of cutting it to 42. A double holds
    // every int exactly, so the detour loses nothing.
    const double value = std::is_integral_v<Number> ? text->toInt(&ok) : text->toDouble(&ok);
    if (ok && std::isfinite(value) && value >= lowest && value <= highest)
        return Number(value);
    problems << RangeProblem(name, *text, lowest, highest, defaultValue);
    return defaultValue;
}

// One of the names in `choices`.
QString ReadChoice(const QString& name, const QString& defaultValue, const QStringList& choices, QStringList& problems)
{
    const std::optional<QString> text = StoredText(name, problems);
    if (!text)
        return defaultValue;
    // Unlike the switches, names must match in case: with auto as a choice, Auto is rejected.
    if (choices.contains(*text))
        return *text;
    problems << QCoreApplication::translate("Preferences", "%1=%2：应为 %3 之一，改用默认值（%4）")
                    .arg(name, *text, choices.join(QStringLiteral(", ")), defaultValue);
    return defaultValue;
}

// Every custom value is read, so that a bad one is said even while another
// rule set is chosen.
RuleSet ReadCustomRules(const RuleSet& defaults, QStringList& problems)
{
    using namespace PreferenceNames;
    RuleSet read;
    // The defaults are dereferenced without a test, so each of these limits must be set in the
    // default custom rules.
    read.maxCharsPerSecond = ReadNumber(RuleCharsPerSecond, *defaults.maxCharsPerSecond, 1.0, 100.0, problems);
    read.maxCharsPerLine = ReadNumber(RuleCharsPerLine, *defaults.maxCharsPerLine, 1, 200, problems);
    read.maxLinesPerCue = ReadNumber(RuleLinesPerCue, *defaults.maxLinesPerCue, 1, 10, problems);
    // The number type is spelt out and the default cast, so that the limits, the default and the
    // parsing all work in int.
    read.minDurationMs = ReadNumber<int>(RuleMinDurationMs, int(*defaults.minDurationMs), 0, 60000, problems);
    read.maxDurationMs = ReadNumber<int>(RuleMaxDurationMs, int(*defaults.maxDurationMs), 100, 600000, problems);
    read.minGapFrames = ReadNumber(RuleMinGapFrames, *defaults.minGapFrames, 0, 100, problems);
    read.chainFrames = ReadNumber(RuleChainFrames, *defaults.chainFrames, 0, 100, problems);
    return read;
}

QMap<QString, QString> ReadKeys(QStringList& problems)
{
    QMap<QString, QString> keys = ReadStoreGroup(PreferenceNames::KeysGroup);
    for (auto it = keys.begin(); it != keys.end();) {
        // The word for no key passes this test, because KeyOfStoredText() returns an empty
        // sequence for it and not nullopt. Only text that is no key at all is dropped, which
        // leaves that action to its default key.
        if (KeyOfStoredText(it.value())) {
            ++it;
            continue;
        }
        problems << QCoreApplication::translate("Preferences", "%1/%2=%3：应为一个按键（如 Ctrl+J）或 none，改用默认按键")
                        .arg(PreferenceNames::KeysGroup, it.key(), it.value());
        // erase() returns the next entry, so the iterator is advanced by hand only where an entry
        // is kept.
        it = keys.erase(it);
    }
    return keys;
}

std::optional<QString> ReadSpellLanguage(QStringList& problems)
{
    const std::optional<QString> text = StoredText(PreferenceNames::SpellLanguage, problems);
    // Three cases must stay apart: nothing stored is nullopt, which lets ChosenDictionary() look
    // for English; the word for no language becomes an empty string, which chooses none; anything
    // else is a dictionary name. Whether it is installed is not checked here.
    if (text && *text == NoSpellLanguage)
        return QString();
    return text;
}

Reading ReadStoredPreferences()
{
    // All fallbacks come from a default-constructed Preferences, so a default is changed there and
    // not in this list.
    const Preferences defaults;
    Reading reading;
    Preferences& read = reading.preferences;
    QStringList& problems = reading.problems;
    // The order of these reads is the order of the lines in the problem text.
    read.srtStandard = ReadSwitch(PreferenceNames::SrtStandard, defaults.srtStandard, problems);
    read.previewShown = ReadSwitch(PreferenceNames::PreviewShown, defaults.previewShown, problems);
    read.snapToSpeech = ReadSwitch(PreferenceNames::SnapToSpeech, defaults.snapToSpeech, problems);
    read.snapWindowMs = ReadNumber(PreferenceNames::SnapWindowMs, defaults.snapWindowMs, 50, 3000, problems);
    read.reactionOffsetMs = ReadNumber(PreferenceNames::ReactionOffsetMs, defaults.reactionOffsetMs, 0, 2000, problems);
    read.playbackSpeed = ReadNumber(PreferenceNames::PlaybackSpeed, defaults.playbackSpeed, 0.5, 2.0, problems);
    read.audioStripShown = ReadSwitch(PreferenceNames::AudioStripShown, defaults.audioStripShown, problems);
    read.snapToShots = ReadSwitch(PreferenceNames::SnapToShots, defaults.snapToShots, problems);
    read.ruleSet = ReadChoice(PreferenceNames::RuleSetChoice, defaults.ruleSet, AllRuleSetNames(), problems);
    read.customRules = ReadCustomRules(defaults.customRules, problems);
    read.holdToSpot = ReadSwitch(PreferenceNames::HoldToSpot, defaults.holdToSpot, problems);
    read.markSounds = ReadSwitch(PreferenceNames::MarkSounds, defaults.markSounds, problems);
    read.fitToWords = ReadSwitch(PreferenceNames::FitToWords, defaults.fitToWords, problems);
    read.globalKeys = ReadChoice(PreferenceNames::GlobalKeys, defaults.globalKeys, GlobalKeysChoices(), problems);
    read.keys = ReadKeys(problems);
    read.spellLanguage = ReadSpellLanguage(problems);
    return reading;
}

QString SwitchText(bool on)
{
    // ReadSwitch() accepts both of these, so a written switch reads back unchanged.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// nullopt means the text is no key, while an empty sequence means that having no key was chosen.
// Callers must test the optional itself, not whether the sequence is empty.
std::optional<QKeySequence> KeyOfStoredText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == NoKeyText)
        return QKeySequence();
    // The portable form does not depend on the language of the interface or on the platform.
    const QKeySequence key = QKeySequence::fromString(trimmed, QKeySequence::PortableText);
    // Exactly one key press is allowed: `Ctrl+J, K` counts two and blank text none, so both are
    // rejected. The count is tested first because key[0] needs an entry.
    if (key.count() != 1 || key[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return key;
}

QStringList GlobalKeysChoices()
{
    return {QStringLiteral("auto"), QStringLiteral("portal"), QStringLiteral("x11"), QStringLiteral("window")};
}

Preferences ReadPreferences()
{
    return ReadStoredPreferences().preferences;
}

QString PreferenceProblems()
{
    // Reads the store afresh, so the text describes what is stored now, not what an earlier
    // ReadPreferences() met.
    const QStringList problems = ReadStoredPreferences().problems;
    if (problems.isEmpty())
        return {};
    return QCoreApplication::translate("Preferences", "设置文件 %1 中有的值无法使用，已改用默认值：\n%2")
        .arg(QDir::toNativeSeparators(StyleStore::StorePath()), problems.join(u'\n'));
}

void WritePreferences(const Preferences& preferences)
{
    WriteStoreValue(PreferenceNames::SrtStandard, SwitchText(preferences.srtStandard));
    WriteStoreValue(PreferenceNames::PreviewShown, SwitchText(preferences.previewShown));
    WriteStoreValue(PreferenceNames::SnapToSpeech, SwitchText(preferences.snapToSpeech));
    WriteStoreValue(PreferenceNames::SnapWindowMs, QString::number(preferences.snapWindowMs));
    WriteStoreValue(PreferenceNames::ReactionOffsetMs, QString::number(preferences.reactionOffsetMs));
    // Three significant digits are enough for steps of a hundredth within the 0.5 to 2.0 that is
    // accepted: 1.25 stays 1.25, and 1.333 becomes 1.33.
    WriteStoreValue(PreferenceNames::PlaybackSpeed, QString::number(preferences.playbackSpeed, 'g', 3));
    WriteStoreValue(PreferenceNames::AudioStripShown, SwitchText(preferences.audioStripShown));
    WriteStoreValue(PreferenceNames::HoldToSpot, SwitchText(preferences.holdToSpot));
    WriteStoreValue(PreferenceNames::MarkSounds, SwitchText(preferences.markSounds));
    WriteStoreValue(PreferenceNames::FitToWords, SwitchText(preferences.fitToWords));
    WriteStoreValue(PreferenceNames::SnapToShots, SwitchText(preferences.snapToShots));
    WriteStoreValue(PreferenceNames::RuleSetChoice, preferences.ruleSet);
    WriteStoreValue(PreferenceNames::GlobalKeys, preferences.globalKeys);
    WriteStoreGroup(PreferenceNames::KeysGroup, preferences.keys);
    // An absent choice writes nothing. An empty one needs its own word, because a blank value
    // would read back as absent and bring English back.
    if (preferences.spellLanguage)
        WriteStoreValue(PreferenceNames::SpellLanguage,
                        preferences.spellLanguage->isEmpty() ? NoSpellLanguage : *preferences.spellLanguage);
    // Written whichever rule set is chosen, so the user's own numbers are still there after a
    // switch to another set and back.
    const RuleSet& custom = preferences.customRules;
    // Four significant digits keep two decimals for rates from 10 up to 100, such as 17.25.
    WriteStoreValue(PreferenceNames::RuleCharsPerSecond, QString::number(custom.maxCharsPerSecond.value_or(0), 'g', 4));
    WriteStoreValue(PreferenceNames::RuleCharsPerLine, QString::number(custom.maxCharsPerLine.value_or(0)));
    WriteStoreValue(PreferenceNames::RuleLinesPerCue, QString::number(custom.maxLinesPerCue.value_or(0)));
    WriteStoreValue(PreferenceNames::RuleMinDurationMs, QString::number(custom.minDurationMs.value_or(0)));
    WriteStoreValue(PreferenceNames::RuleMaxDurationMs, QString::number(custom.maxDurationMs.value_or(0)));
    WriteStoreValue(PreferenceNames::RuleMinGapFrames, QString::number(custom.minGapFrames.value_or(0)));
    WriteStoreValue(PreferenceNames::RuleChainFrames, QString::number(custom.chainFrames.value_or(0)));
}

RuleSet ChosenRuleSet(const Preferences& preferences)
{
    // Reading lets through only known names, but a Preferences filled in elsewhere can hold
    // another; a default-constructed RuleSet is returned when the name finds nothing.
    return RuleSetNamed(preferences.ruleSet, preferences.customRules).value_or(RuleSet{});
}
