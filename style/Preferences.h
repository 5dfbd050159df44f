#pragma once

#include <QString>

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
    bool holdToSpot = false;        // F9 held down marks the start, let go the end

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
inline const QString HoldToSpot = QStringLiteral("holdToSpot");
}

// A value that is missing, blank, out of its range or unreadable takes its
// default; reading never throws. Switches read true/false, yes/no and 1/0 in
// any case; they are written as 1 and 0, which older builds read.
Preferences ReadPreferences();
// One message naming the file and every stored value that was not taken, for
// the user to see once at start-up; empty when there is none.
QString PreferenceProblems();
// Writes every value; throws std::runtime_error with the store's reason.
void WritePreferences(const Preferences& preferences);
