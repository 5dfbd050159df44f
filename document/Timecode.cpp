/*
 * Converts between time texts, whole milliseconds and a player's position in seconds. Positions
 * pass through decimal text rounded to 15 significant digits, from which the milliseconds are cut
 * as characters. FormatTimecode and PositionMilliseconds share that path, so both cut the same
 * milliseconds from a position. Texts are read by their exact 12-character shape first, and typed
 * times fall back to a looser split into fields.
 */
#include "document/Timecode.h"

#include <QList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Fixed notation, never an exponent; trailing zeros and a bare point dropped.
// The shortest writing of the rounded value is its 15-digit writing: no two
// decimals of 15 significant digits share a double.
QString DecimalText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    std::array<char, 400> buffer{};  // room for the fixed writing of any finite double
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                   RoundTo15SignificantDigits(value), std::chars_format::fixed).ptr;
    return QString::fromLatin1(buffer.data(), qsizetype(end - buffer.data()));
}

// Cuts, never rounds: "12.3456" gives "345", "12.5" gives "500", and a text without a point gives
// "000".
QString MillisecondsDigits(const QString& decimalText)
{
    const auto point = decimalText.indexOf(u'.');
    if (point < 0)
        return QStringLiteral("000");
    return decimalText.mid(point + 1, 3).leftJustified(3, u'0');
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool AllDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// Callers check digits and length first, as nothing here guards against other characters or
// overflow; an empty text gives 0.
qint64 DigitsValue(QStringView digits)
{
    qint64 value = 0;
    for (const QChar c : digits)
        value = value * 10 + (c.unicode() - '0');
    return value;
}

// Seconds of "H:M:S" or "M:S", larger fields first; a leading field of up to
// six digits, the others of one or two under 60.
std::optional<qint64> TypedSeconds(const QList<QStringView>& fields)
{
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    qint64 seconds = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QStringView field = fields[i];
        const qsizetype widest = i == 0 ? 6 : 2;
        if (field.isEmpty() || field.size() > widest || !AllDigits(field))
            return std::nullopt;
        const qint64 value = DigitsValue(field);
        if (i > 0 && value >= 60)
            return std::nullopt;
        // For 41:10 this runs 0 * 60 + 41, then 41 * 60 + 10 = 2470.
        seconds = seconds * 60 + value;
    }
    return seconds;
}

}  // namespace

double RoundTo15SignificantDigits(double value)
{
    // std::to_chars ignores the locale, so no user number format gets in.
    std::array<char, 32> buffer{};
    // Precision 14 counts the digits after the point, so with the one before it there are 15:
    // 0.30000000000000004 becomes 0.3.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::scientific, 14).ptr;
    double rounded = value;
    // `rounded` starts as `value` because from_chars leaves it untouched when the rounded text is
    // beyond the range of a double.
    std::from_chars(buffer.data(), end, rounded);
    return rounded;
}

qint64 PositionMilliseconds(double seconds)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return 0;
    const QString decimal = DecimalText(seconds);
    const auto point = decimal.indexOf(u'.');
    const qint64 whole = (point < 0 ? decimal : decimal.first(point)).toLongLong();
    // Joins the two parts as integers: 1.9999 gives 1 * 1000 + 999 = 1999. Multiplying the double
    // by 1000 could land just under a whole millisecond and lose it.
    return whole * 1000 + MillisecondsDigits(decimal).toLongLong();
}

QString FormatTimecode(const QString& positionText, double position, TimeLineForm form)
{
    if (positionText.isEmpty() && position == 0.0)
        return NoPositionText;
    const QString composed =
        positionText + MillisecondsSeparator(form) + MillisecondsDigits(DecimalText(position));
    // Nine characters mean a position text of five, such as "41:10", which lacks its hours:
    // "41:10:250" becomes "00:41:10:250". Other lengths stay as composed.
    return composed.size() == 9 ? QStringLiteral("00:") + composed : composed;
}

bool IsWellFormedTimecode(QStringView text)
{
    // The size is tested first, which keeps every index below within the text.
    if (text.size() != 12 || text[2] != u':' || text[5] != u':'
        || (text[8] != u':' && text[8] != u',' && text[8] != u'.'))
        return false;
    for (const qsizetype digit : {0, 1, 3, 4, 6, 7, 9, 10, 11})
        if (!IsDigit(text[digit]))
            return false;
    return true;
}

std::optional<qint64> TimecodeMilliseconds(QStringView text)
{
    if (!IsWellFormedTimecode(text))
        return std::nullopt;
    const auto field = [text](qsizetype first, qsizetype size) { return DigitsValue(text.sliced(first, size)); };
    // 00:41:10:250 gives 2470 seconds, then 2470 * 1000 + 250 = 2,470,250.
    return ((field(0, 2) * 60 + field(3, 2)) * 60 + field(6, 2)) * 1000 + field(9, 3);
}

std::optional<qint64> TypedTimeMilliseconds(QStringView text)
{
    text = text.trimmed();
    if (const auto exact = TimecodeMilliseconds(text))
        return exact;
    // A point wins over a comma; a comma left in front of it then fails the digit check in
    // TypedSeconds.
    qsizetype point = text.indexOf(u'.');
    if (point < 0)
        point = text.indexOf(u',');
    QList<QStringView> fields = (point < 0 ? text : text.first(point)).split(u':');
    QStringView fraction;
    if (point >= 0) {
        fraction = text.sliced(point + 1);
        if (fraction.isEmpty())
            return std::nullopt;
    } else if (fields.size() == 4) {
        // Only a fourth field is milliseconds: 0:41:10:5 ends in a fraction, while 41:10:5 is
        // hours, minutes and seconds.
        fraction = fields.takeLast();
    }
    if (fraction.size() > 3 || !AllDigits(fraction))
        return std::nullopt;
    const auto seconds = TypedSeconds(fields);
    if (!seconds)
        return std::nullopt;
    // Padded on the right, as the digits are a decimal fraction: 41:10.5 is 2470 * 1000 + 500.
    return *seconds * 1000 + DigitsValue(fraction.toString().leftJustified(3, u'0'));
}

QString TimecodeOfMilliseconds(qint64 milliseconds, TimeLineForm form)
{
    const qint64 time = std::max<qint64>(milliseconds, 0);
    const auto digits = [](qint64 value, int width) { return QString::number(value).rightJustified(width, u'0'); };
    // rightJustified pads but does not cut, so hours past 99 keep all their digits.
    return digits(time / 3'600'000, 2) + u':' + digits(time / 60'000 % 60, 2) + u':'
           + digits(time / 1000 % 60, 2) + MillisecondsSeparator(form) + digits(time % 1000, 3);
}

QChar MillisecondsSeparator(TimeLineForm form)
{
    return form == TimeLineForm::Comma ? u',' : u':';
}

QString TimecodeInForm(const QString& time, TimeLineForm form)
{
    if (!IsWellFormedTimecode(time))
        return time;
    QString result = time;
    result[8] = MillisecondsSeparator(form);
    return result;
}

QString TimecodeLike(QStringView old, qint64 milliseconds)
{
    QString text = TimecodeOfMilliseconds(milliseconds, TimeLineForm::Colon);
    // The separator is found from the end, since the new hours may have more than two digits; in
    // `old` it is always at 8.
    if (IsWellFormedTimecode(old))
        text[text.size() - 4] = old[8];
    return text;
}
