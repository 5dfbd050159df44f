#pragma once

#include "delivery/RuleSet.h"

#include <QKeySequence>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The user's preferences beyond the style, kept in the same settings store.
// Unlike the style they survive restarts: start-up never resets them.
struct Preferences {
    bool srtStandard = false;       // comma before the milliseconds in time lines
    bool previewShown = true;       // the cues drawn over the video
    bool snapToSpeech = false;      // marks move to the speech onset or end before the key
    int snapWindowMs = 600;         // how far before the key a snap may reach
    int reactionOffsetMs = 0;       // subtracted from a mark no snap moved
    double playbackSpeed = 1.0;     // 0.5 to 2, pitch kept
    bool audioStripShown = true;    // the audio strip under the video
    bool snapToShots = false;       // marks and nudges follow the 12-frame rules at shot changes
    QString ruleSet = RuleSetNames::None;       // the delivery rules cues are checked against
    RuleSet customRules = EnglishAdultRules();  // what the rule set "custom" stands for
    bool holdToSpot = false;        // F9 held down marks the start, let go the end
    bool markSounds = false;        // a tick for each mark, another for one that did not snap
    bool fitToWords = true;         // with snapToSpeech: a committed English line's times fitted to its spoken words
    QString globalKeys = QStringLiteral("auto");  // how F7–F10 come in: auto, portal, x11 or window
    // The spelling dictionary by name (en_US); empty for none; absent: the
    // first English one installed.
    std::optional<QString> spellLanguage;
    // The keys the user chose, by action name ("Ctrl+J", or "none"); an
    // action missing here keeps its own key.
    QMap<QString, QString> keys;

    bool operator==(const Preferences&) const = default;
};

namespace PreferenceNames {
inline const QString SrtStandard = QStringLiteral("srtStandard");
inline const QString PreviewShown = QStringLiteral("previewShown");
inline const QString SnapToSpeech = QStringLiteral("snapToSpeech");
inline const QString SnapWindowMs = QStringLiteral("snapWindowMs");
inline const QString ReactionOffsetMs = QStringLiteral("reactionOffsetMs");
inline const QString PlaybackSpeed = QStringLiteral("playbackSpeed");
inline const QString AudioStripShown = QStringLiteral("audioStripShown");
inline const QString SnapToShots = QStringLiteral("snapToShots");
inline const QString RuleSetChoice = QStringLiteral("ruleSet");
inline const QString RuleCharsPerSecond = QStringLiteral("ruleCharsPerSecond");
inline const QString RuleCharsPerLine = QStringLiteral("ruleCharsPerLine");
inline const QString RuleLinesPerCue = QStringLiteral("ruleLinesPerCue");
inline const QString RuleMinDurationMs = QStringLiteral("ruleMinDurationMs");
inline const QString RuleMaxDurationMs = QStringLiteral("ruleMaxDurationMs");
inline const QString RuleMinGapFrames = QStringLiteral("ruleMinGapFrames");
inline const QString RuleChainFrames = QStringLiteral("ruleChainFrames");
inline const QString HoldToSpot = QStringLiteral("holdToSpot");
inline const QString MarkSounds = QStringLiteral("markSounds");
inline const QString FitToWords = QStringLiteral("fitToWords");
inline const QString GlobalKeys = QStringLiteral("globalKeys");
inline const QString KeysGroup = QStringLiteral("keys");
inline const QString SpellLanguage = QStringLiteral("spellLanguage");
}

// `spellLanguage` when spelling is off: the store reads an empty value as a missing one.
inline const QString NoSpellLanguage = QStringLiteral("none");

// A chosen key as stored: one key with its modifiers ("Ctrl+J", "Shift+F9"),
// or NoKeyText for none; nullopt where the text is neither.
inline const QString NoKeyText = QStringLiteral("none");
std::optional<QKeySequence> KeyOfStoredText(const QString& text);

// The values `globalKeys` may take, the default first: "auto" (the portal on
// a Wayland session, X11 grabs elsewhere), "portal", "x11", "window".
QStringList GlobalKeysChoices();

// A value that is missing, blank, out of its range or unreadable takes its
// default; reading never throws. Switches read true/false, yes/no and 1/0 in
// any case; they are written as 1 and 0, which older builds read.
Preferences ReadPreferences();
// One message naming the file and every stored value that was not taken, for
// the user to see once at start-up; empty when there is none.
QString PreferenceProblems();
// The rule set the preferences name, custom values and all.
RuleSet ChosenRuleSet(const Preferences& preferences);
// Writes every value; throws std::runtime_error with the store's reason.
void WritePreferences(const Preferences& preferences);
