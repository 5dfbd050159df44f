#pragma once

#include "style/StyleFields.h"

#include <QString>

// The override tags written in front of every cue's text.

inline const QString DefaultPrefix1 = QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}");
inline const QString DefaultPrefix2 = QStringLiteral("<b>");
inline const QString DefaultPair = DefaultPrefix1 + DefaultPrefix2;

// The current style, held by the font dialog object that holds the style.
struct SubtitleStyle {
    QString StylePrefix1;
    QString StylePrefix2;
    QString DefaultFlag;   // "1" default, "0" custom: stored on saving
};

// Both prefixes for the default style (checked) or the custom style.
void ComposeStylePrefixes(SubtitleStyle& style, bool defaultChecked, const StyleFields& fields);

// Prefix1 + Prefix2 + typed text, and "</b>" when the stored flag is "1".
QString CueTextLine(const SubtitleStyle& style, const QString& typed, const QString& storedFlag);
