#include "Timecode.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace {

// The value rounded to 15 significant digits: d0.d1...d14 × 10^exponent.
struct Significand {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// std::to_chars ignores the locale, so no user number format gets in.
std::optional<Significand> RoundTo15Digits(double value)
{
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::scientific, 14).ptr;
    const std::string_view text(buffer.data(), std::size_t(end - buffer.data()));
    const auto e = text.find('e');
    if (e == std::string_view::npos)
        return std::nullopt;  // nan, inf
    Significand s;
    s.negative = text.front() == '-';
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            s.digits += c;
    const auto exponent = text.substr(e + (text[e + 1] == '+' ? 2 : 1));
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), s.exponent);
    return s;
}

// Fixed notation, never an exponent; trailing zeros and a bare point dropped.
QString DecimalText(double value)
{
    auto s = RoundTo15Digits(value);
    if (!s)
        return QString::number(value);
    std::string whole = "0";
    std::string fraction;
    if (s->exponent >= 0) {
        const auto wholeLength = std::size_t(s->exponent) + 1;
        if (s->digits.size() < wholeLength)
            s->digits.append(wholeLength - s->digits.size(), '0');
        whole = s->digits.substr(0, wholeLength);
        fraction = s->digits.substr(wholeLength);
    } else {
        fraction = std::string(std::size_t(-s->exponent - 1), '0') + s->digits;
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    const std::string text = (s->negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString MillisecondsDigits(const QString& decimalText)
{
    const auto point = decimalText.indexOf(u'.');
    if (point < 0)
        return QStringLiteral("000");
    return decimalText.mid(point + 1, 3).leftJustified(3, u'0');
}

std::optional<int> ReadInteger(const QString& field)
{
    qsizetype i = 0;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        ++i;
    if (i == field.size())
        return std::nullopt;
    int value = 0;
    for (; i < field.size(); ++i) {
        const auto c = field[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return field.startsWith(u'-') ? -value : value;
}

// Digits only, "0." in front; the empty field is 0.
std::optional<double> ReadFraction(const QString& field)
{
    for (QChar c : field)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    if (field.isEmpty())
        return 0.0;
    const std::string text = "0." + field.toStdString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct TimecodeFields {
    QString hours, minutes, seconds, milliseconds;
};

TimecodeFields CutFields(const QString& text)
{
    return {text.mid(0, 2), text.mid(3, 2), text.mid(6, 2), text.mid(9, 3)};
}

std::optional<double> WholeSeconds(const TimecodeFields& fields)
{
    const auto hours = ReadInteger(fields.hours);
    const auto minutes = ReadInteger(fields.minutes);
    const auto seconds = ReadInteger(fields.seconds);
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    return *hours * 3600.0 + *minutes * 60.0 + *seconds;
}

}  // namespace

QString FormatTimecode(const QString& positionText, double position)
{
    if (positionText.isEmpty() && position == 0.0)
        return NoPositionText;
    const QString composed = positionText + u':' + MillisecondsDigits(DecimalText(position));
    return composed.size() == 9 ? QStringLiteral("00:") + composed : composed;
}

std::optional<double> ParseTimecode(const QString& text)
{
    const auto fields = CutFields(text);
    const auto whole = WholeSeconds(fields);
    const auto milliseconds = ReadInteger(fields.milliseconds);
    if (!whole || !milliseconds)
        return std::nullopt;
    return *whole + *milliseconds / 1000.0;
}

std::optional<double> ParseResumeTimecode(const QString& text)
{
    const auto fields = CutFields(text);
    const auto whole = WholeSeconds(fields);
    const auto fraction = ReadFraction(fields.milliseconds);
    if (!whole || !fraction)
        return std::nullopt;
    return *whole + *fraction;
}
