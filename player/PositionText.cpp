#include "player/PositionText.h"

#include "player/MediaPlayer.h"

#include "document/Timecode.h"

#include <cmath>

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}

qint64 PositionReading::milliseconds() const
{
    return PositionMilliseconds(seconds);
}

QString PositionText(double seconds)
{
    // Cut, never round: the Timecode takes its milliseconds from the same
    // number, so 59.9996 must stay in second 59. It cuts them from the number
    // as rounded to 15 digits, so cut that too: 15.999999999999998 is second
    // 16 there, and must be here.
    const double written = RoundTo15SignificantDigits(seconds);
    const qint64 whole = written > 0 && std::isfinite(written) ? static_cast<qint64>(std::floor(written)) : 0;
    const qint64 hours = whole / 3600;
    const QString minutesAndSeconds = twoDigits(whole / 60 % 60) + u':' + twoDigits(whole % 60);
    if (hours == 0)
        return minutesAndSeconds;
    return twoDigits(hours) + u':' + minutesAndSeconds;
}
