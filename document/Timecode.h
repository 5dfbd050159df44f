#pragma once

#include <QString>
#include <optional>

// The 12-character time text HH:MM:SS:mmm used in the fields and the file.
inline const QString NoTimeText = QStringLiteral("00:00:00:000");
inline const QString FirstStartText = QStringLiteral("00:00:00:001");
inline const QString NoPositionText = QStringLiteral(":0");

// The position as a Timecode writes it: rounded to 15 significant digits,
// before the milliseconds are cut from it.
double RoundTo15SignificantDigits(double value);

// Whole seconds from the player's position text, milliseconds cut (not
// rounded) from the numeric position; never fails.
QString FormatTimecode(const QString& positionText, double position);

// Seconds of a Timecode read by fixed character positions; nullopt when a
// field is empty or not an integer.
std::optional<double> ParseTimecode(const QString& text);

// As ParseTimecode, but the milliseconds field read as the fraction "0.<field>"
// (how the end of a loaded file's last cue becomes the resume position).
std::optional<double> ParseResumeTimecode(const QString& text);
