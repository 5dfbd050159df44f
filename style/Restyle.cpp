#include "style/Restyle.h"

#include "document/SubtitleDocument.h"
#include "style/StylePrefixes.h"

#include <optional>
#include <vector>

namespace {

const QString CustomOpening = QStringLiteral("<font color=");
// Ends the position tag, or the size where no position is written.
const QString CustomClosing = QStringLiteral("\\}");
const QString BoldClosing = QStringLiteral("</b>");

struct OldPair {
    QString text;
    bool isDefault;
};

// A pair never spans lines; one that seems to would take number and time
// lines with it.
bool IsCustomPair(const QString& pair)
{
    return pair.startsWith(CustomOpening) && pair.endsWith(CustomClosing)
        && !pair.contains(u'\n') && !pair.contains(u'\r');
}

// The first styled line's pair as found by its delimiters alone, trusting the
// flag: the default pair runs on for the three characters of "<b>".
std::optional<QString> PairByDelimiters(const QString& text, bool flagDefault)
{
    const qsizetype open = text.indexOf(flagDefault ? u'{' : u'<');
    const qsizetype close = text.indexOf(u'}');
    if (open < 0 || close <= open)
        return std::nullopt;
    const qsizetype tail = flagDefault ? DefaultPrefix2.size() : 0;
    return text.mid(open, close - open + 1 + tail);
}

std::optional<OldPair> PairOfFlagStyle(const QString& text, bool flagDefault)
{
    const std::optional<QString> pair = PairByDelimiters(text, flagDefault);
    if (!pair)
        return std::nullopt;
    const bool fits = flagDefault ? *pair == DefaultPair : IsCustomPair(*pair);
    if (!fits)
        return std::nullopt;
    return OldPair{*pair, flagDefault};
}

struct FoundPair {
    qsizetype at;
    QString text;
};

std::optional<FoundPair> FirstCustomPair(const QString& text)
{
    for (qsizetype from = text.indexOf(CustomOpening); from >= 0;
         from = text.indexOf(CustomOpening, from + 1)) {
        const qsizetype close = text.indexOf(CustomClosing, from + CustomOpening.size());
        if (close < 0)
            return std::nullopt;
        const QString pair = text.mid(from, close + CustomClosing.size() - from);
        if (IsCustomPair(pair))
            return FoundPair{from, pair};
    }
    return std::nullopt;
}

// The flag is reset at every start-up while a reopened document keeps the
// style it was made in, so the pair the first styled line carries is looked
// for rather than cutting typed text by the flag's delimiters.
std::optional<OldPair> PairCarried(const QString& text)
{
    const qsizetype defaultAt = text.indexOf(DefaultPair);
    const std::optional<FoundPair> custom = FirstCustomPair(text);
    if (custom && (defaultAt < 0 || custom->at < defaultAt))
        return OldPair{custom->text, false};
    if (defaultAt >= 0)
        return OldPair{DefaultPair, true};
    return std::nullopt;
}

struct LineSpan {
    qsizetype start;
    qsizetype length;     // without its line break
    qsizetype breakLength;
};

std::vector<LineSpan> LinesOf(const QString& text)
{
    std::vector<LineSpan> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        const qsizetype breakLength = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        lines.push_back({start, i - start, breakLength});
        i += breakLength - 1;
        start = i + 1;
    }
    lines.push_back({start, text.size() - start, 0});
    return lines;
}

// The lines that close a default-styled text: the last line of the run of
// lines that begins with the default pair, up to the empty line ending the cue.
std::vector<bool> LastLinesOfDefaultStyledTexts(const QString& original, const std::vector<LineSpan>& lines)
{
    const auto lineText = [&](std::size_t i) { return QStringView(original).sliced(lines[i].start, lines[i].length); };
    std::vector<bool> last(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lineText(i).startsWith(DefaultPair))
            continue;
        while (i + 1 < lines.size() && !lineText(i + 1).isEmpty() && !lineText(i + 1).startsWith(DefaultPair))
            ++i;
        last[i] = true;
    }
    return last;
}

// Only the "</b>" the default style put at the end of its own texts goes; one
// typed inside a line is the user's. Pairs hold no line break, so line i of
// `restyled` is line i of `original`.
QString WithoutAppendedBoldClosings(const QString& original, const QString& restyled)
{
    const std::vector<LineSpan> originalLines = LinesOf(original);
    const std::vector<LineSpan> restyledLines = LinesOf(restyled);
    const std::vector<bool> closing = LastLinesOfDefaultStyledTexts(original, originalLines);
    QString result;
    result.reserve(restyled.size());
    for (std::size_t i = 0; i < restyledLines.size(); ++i) {
        const LineSpan& line = restyledLines[i];
        QStringView text = QStringView(restyled).sliced(line.start, line.length);
        const QStringView before = QStringView(original).sliced(originalLines[i].start, originalLines[i].length);
        if (closing[i] && before.endsWith(BoldClosing) && text.endsWith(BoldClosing))
            text.chop(BoldClosing.size());
        result += text;
        result += QStringView(restyled).sliced(line.start + line.length, line.breakLength);
    }
    return result;
}

} // namespace

QStringList RestyleText(const QString& text, const QString& storedFlag,
                        bool defaultChecked, const QString& newPair)
{
    if (text.isEmpty() || (storedFlag != QStringLiteral("1") && storedFlag != QStringLiteral("0")))
        return {};
    const bool flagDefault = storedFlag == QStringLiteral("1");
    // The default style saved over itself changes nothing, whatever the text holds.
    if (flagDefault && defaultChecked)
        return {};
    std::optional<OldPair> old = PairOfFlagStyle(text, flagDefault);
    if (!old)
        old = PairCarried(text);
    if (!old)
        return {};
    const QString& replacement = defaultChecked ? DefaultPair : newPair;
    if (old->text == replacement)
        return {};
    const QString restyled = QString(text).replace(old->text, replacement);
    if (old->isDefault && !defaultChecked)
        return {restyled, WithoutAppendedBoldClosings(text, restyled)};
    return {restyled};
}

void RestyleDocument(SubtitleDocument& document, const SubtitleStyle& style,
                     const std::function<QString()>& storedFlag)
{
    if (document.isEmpty())
        return;
    const QStringList texts = RestyleText(document.text(), storedFlag(), style.DefaultFlag == u"1",
                                          style.StylePrefix1 + style.StylePrefix2);
    if (!texts.isEmpty())
        document.replaceText(texts.last());
}
