#include "document/Timecode.h"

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

}  // namespace

double RoundTo15SignificantDigits(double value)
{
    // std::to_chars ignores the locale, so no user number format gets in.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::scientific, 14).ptr;
    double rounded = value;
    std::from_chars(buffer.data(), end, rounded);
    return rounded;
}

qint64 PositionMilliseconds(double seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds))
        return 0;
    const QString decimal = DecimalText(seconds);
    const auto point = decimal.indexOf(u'.');
    const qint64 whole = (point < 0 ? decimal : decimal.first(point)).toLongLong();
    return whole * 1000 + MillisecondsDigits(decimal).toLongLong();
}

QString FormatTimecode(const QString& positionText, double position, TimeLineForm form)
{
    if (positionText.isEmpty() && position == 0.0)
        return NoPositionText;
    const QString composed =
        positionText + MillisecondsSeparator(form) + MillisecondsDigits(DecimalText(position));
    return composed.size() == 9 ? QStringLiteral("00:") + composed : composed;
}

bool IsWellFormedTimecode(QStringView text)
{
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
    const auto field = [text](qsizetype first, qsizetype size) {
        qint64 value = 0;
        for (const QChar c : text.sliced(first, size))
            value = value * 10 + (c.unicode() - '0');
        return value;
    };
    return ((field(0, 2) * 60 + field(3, 2)) * 60 + field(6, 2)) * 1000 + field(9, 3);
}

QString TimecodeOfMilliseconds(qint64 milliseconds, TimeLineForm form)
{
    const qint64 time = std::max<qint64>(milliseconds, 0);
    const auto digits = [](qint64 value, int width) { return QString::number(value).rightJustified(width, u'0'); };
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
    if (IsWellFormedTimecode(old))
        text[text.size() - 4] = old[8];
    return text;
}
