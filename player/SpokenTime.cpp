/*
 * Puts a length of time into translated words, leaving out parts that are zero: 3725500 ms gives 1
 * hour, 2 minutes and 5.5 seconds, joined by spaces.
 */
#include "player/SpokenTime.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace {

// Whole seconds take the plural's forms; "2.5 seconds" is always plural.
QString Seconds(qint64 milliseconds)
{
    const int whole = int(milliseconds / 1000);
    if (milliseconds % 1000 == 0)
        return QCoreApplication::translate("SpokenTime", "%n 秒", nullptr, whole);
    // Padded to three digits before the trailing zeros go, so 2050 ms reads 2.05 and not 2.5. The
    // remainder is not zero here, so a digit is left.
    QString fraction = QStringLiteral("%1").arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return QCoreApplication::translate("SpokenTime", "%1 秒").arg(QString::number(whole) + u'.' + fraction);
}

} // namespace

QString SpokenTime(qint64 milliseconds)
{
    milliseconds = std::max<qint64>(0, milliseconds);
    const int hours = int(milliseconds / 3600000);
    const int minutes = int(milliseconds / 60000 % 60);
    const qint64 rest = milliseconds % 60000;
    QStringList parts;
    if (hours > 0)
        parts << QCoreApplication::translate("SpokenTime", "%n 小时", nullptr, hours);
    if (minutes > 0)
        parts << QCoreApplication::translate("SpokenTime", "%n 分", nullptr, minutes);
    // Zero is still spoken as 0 seconds, while an exact minute gets no seconds part.
    if (rest > 0 || parts.isEmpty())
        parts << Seconds(rest);
    return parts.join(u' ');
}
