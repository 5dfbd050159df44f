#include "document/SubtitleText.h"

#include "document/CueBlocks.h"
#include "document/Timecode.h"

#include <algorithm>

namespace {

const QString Arrow = QStringLiteral("-->");

bool IsControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

QStringView TrimControlView(QStringView text)
{
    while (!text.isEmpty() && IsControlOrBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsControlOrBlank(text.back()))
        text.chop(1);
    return text;
}

bool IsTimeCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u':' || c == u',';
}

// Where the run of time characters ends that starts at first.
qsizetype TimeRunEnd(QStringView line, qsizetype first)
{
    while (first < line.size() && IsTimeCharacter(line[first]))
        ++first;
    return first;
}

qsizetype SkipBlanks(QStringView line, qsizetype from)
{
    while (from < line.size() && IsControlOrBlank(line[from]))
        ++from;
    return from;
}

// Indexes in the line of the separators before the milliseconds of its start
// time (the blank-trimmed text before the arrow) and of its end time (the
// time characters after the arrow and its blanks); -1 where there is none.
std::pair<qsizetype, qsizetype> MillisecondsSeparators(QStringView line)
{
    const auto arrow = line.indexOf(Arrow);
    const QStringView before = TrimControlView(line.first(arrow));
    const auto startSeparator = MillisecondsSeparatorIndex(before);
    const auto startOffset = before.isEmpty() ? 0 : before.data() - line.data();
    const auto endBegin = SkipBlanks(line, arrow + Arrow.size());
    const auto endSeparator =
        MillisecondsSeparatorIndex(line.sliced(endBegin, TimeRunEnd(line, endBegin) - endBegin));
    return {startSeparator < 0 ? -1 : startOffset + startSeparator,
            endSeparator < 0 ? -1 : endBegin + endSeparator};
}

std::optional<CueTimes> WellFormedTimes(QStringView line)
{
    line = TrimControlView(line);
    const QStringView start = line.first(std::min<qsizetype>(12, line.size()));
    if (!IsWellFormedTimecode(start))
        return std::nullopt;
    const auto arrow = SkipBlanks(line, start.size());
    if (arrow == start.size() || !line.sliced(arrow).startsWith(Arrow))
        return std::nullopt;
    const auto endBegin = SkipBlanks(line, arrow + Arrow.size());
    if (endBegin == arrow + Arrow.size())
        return std::nullopt;
    const QStringView end = line.sliced(endBegin).first(std::min<qsizetype>(12, line.size() - endBegin));
    const auto after = endBegin + end.size();
    if (!IsWellFormedTimecode(end) || (after < line.size() && !IsControlOrBlank(line[after])))
        return std::nullopt;
    return CueTimes{start.toString(), end.toString()};
}

}  // namespace

QString TrimControl(const QString& text)
{
    return TrimControlView(text).toString();
}

QString TimeLine(const QString& start, const QString& end, TimeLineForm form)
{
    return TimecodeInForm(TrimControl(start), form) + QStringLiteral(" --> ")
           + TimecodeInForm(TrimControl(end), form);
}

std::optional<CueTimes> ParseCueLine(const QString& line)
{
    if (!line.contains(Arrow))
        return std::nullopt;
    return CueTimes{line.mid(0, 12), line.mid(17, 12)};
}

CueTimes FindLastCueTimes(const QString& documentText)
{
    const auto lines = SplitLines(documentText);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (const auto times = WellFormedTimes(*line))
            return *times;
    return {NoTimeText, NoTimeText};
}

QString RewriteTimeLines(const QString& documentText, TimeLineForm form)
{
    const QChar separator = MillisecondsSeparator(form);
    QString result = documentText;
    const auto lines = SplitLines(documentText);
    for (const LineBlock& block : FindLineBlocks(lines)) {
        if (!block.isCue)
            continue;
        const QStringView timeLine = lines[block.first + 1];
        const auto lineOffset = timeLine.data() - documentText.data();
        const auto [startIndex, endIndex] = MillisecondsSeparators(timeLine);
        for (const auto index : {startIndex, endIndex})
            if (index >= 0)
                result[lineOffset + index] = separator;
    }
    return result;
}
