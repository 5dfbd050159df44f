#pragma once

#include <QString>
#include <cmath>
#include <optional>

// The 12-character time text HH:MM:SS:mmm used in the fields and the file.
inline const QString NoTimeText = QStringLiteral("00:00:00:000");
inline const QString FirstStartText = QStringLiteral("00:00:00:001");
inline const QString NoPositionText = QStringLiteral(":0");

// The position as a Timecode writes it: rounded to 15 significant digits,
// before the milliseconds are cut from it.
double RoundTo15SignificantDigits(double value);

// A player's position in whole milliseconds, cut as a Timecode cuts them
// (from the position rounded to 15 significant digits); 0 for a negative or
// not finite position. Where the player's seconds become time inside.
qint64 PositionMilliseconds(double seconds);

// Where times cross into what counts in seconds: the sound, the shot
// changes and the audio strip's pixels.
inline double SecondsOf(qint64 milliseconds)
{
    return milliseconds / 1000.0;
}
// A time in seconds that is no player position (a speech boundary, a shot
// change, a place on the strip), to the nearest millisecond.
inline qint64 NearestMilliseconds(double seconds)
{
    return std::llround(seconds * 1000.0);
}

// The character before the milliseconds in the file's time lines: the colon
// Cuemint has always written, or the comma of standard SRT that other players
// read.
enum class TimeLineForm { Colon, Comma };

QChar MillisecondsSeparator(TimeLineForm form);

// Whole seconds from the player's position text, milliseconds cut (not
// rounded) from the numeric position; never fails.
QString FormatTimecode(const QString& positionText, double position,
                       TimeLineForm form = TimeLineForm::Colon);

// A well-formed Timecode (below) with its milliseconds separator in the
// given form; any other text comes back unchanged, as no reader takes it
// for a time.
QString TimecodeInForm(const QString& time, TimeLineForm form);

// Exactly HH:MM:SS then ':', ',' or '.' then mmm, every field digits: the
// one time text a time line holds.
bool IsWellFormedTimecode(QStringView text);

// Milliseconds of a well-formed Timecode; nullopt for any other text.
std::optional<qint64> TimecodeMilliseconds(QStringView text);

// A time as people type it to find a moment: a well-formed Timecode, or
// hours, minutes and seconds (00:41:10, 0:41:10), or minutes and seconds
// (41:10), each with up to three digits of milliseconds after '.' or ','
// (after ':' only below hours, minutes and seconds); blanks around it. A
// field under a larger one is under 60. nullopt for any other text.
std::optional<qint64> TypedTimeMilliseconds(QStringView text);

// The Timecode of a time in milliseconds with the form's separator; a negative
// time is written as 0, and from 100 hours on the hours take more digits.
QString TimecodeOfMilliseconds(qint64 milliseconds, TimeLineForm form);

// The one writer of a changed time: a Timecode of `milliseconds` with the
// separator (':', ',' or '.') the well-formed `old` has before its
// milliseconds, so that a time rewritten keeps its line's own form.
QString TimecodeLike(QStringView old, qint64 milliseconds);
