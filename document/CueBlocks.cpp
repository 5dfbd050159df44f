#include "document/CueBlocks.h"

#include "document/SubtitleText.h"
#include "document/Timecode.h"

#include <optional>

namespace {

const QString CrLf = QStringLiteral("\r\n");

struct CueTimesInSeconds {
    double start;
    double end;
};

std::optional<CueTimesInSeconds> ReadTimeLine(QStringView line)
{
    const auto times = ParseCueLine(line.toString());
    if (!times)
        return std::nullopt;
    const auto start = ParseTimecode(times->start);
    const auto end = ParseTimecode(times->end);
    if (!start || !end)
        return std::nullopt;
    return CueTimesInSeconds{*start, *end};
}

QString JoinLines(const std::vector<QStringView>& lines, qsizetype first, qsizetype end)
{
    QString text;
    for (qsizetype i = first; i < end; ++i) {
        if (i > first)
            text += CrLf;
        text += lines[i];
    }
    return text;
}

}  // namespace

std::vector<QStringView> SplitLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.push_back(text.sliced(begin, i - begin));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < text.size())
        lines.push_back(text.sliced(begin));
    return lines;
}

bool IsBlankLine(QStringView line)
{
    for (QChar c : line)
        if (c.unicode() > 32)
            return false;
    return true;
}

bool IsNumberLine(QStringView line)
{
    bool digits = false;
    for (QChar c : line.trimmed()) {
        if (c < u'0' || c > u'9')
            return false;
        digits = true;
    }
    return digits;
}

std::vector<LineBlock> FindLineBlocks(const std::vector<QStringView>& lines)
{
    std::vector<LineBlock> blocks;
    const auto count = qsizetype(lines.size());
    qsizetype i = 0;
    while (i < count) {
        if (IsBlankLine(lines[i])) {
            ++i;
            continue;
        }
        LineBlock block{i, i, false};
        while (block.end < count && !IsBlankLine(lines[block.end]))
            ++block.end;
        block.isCue = block.end - block.first >= 2 && IsNumberLine(lines[block.first])
                      && lines[block.first + 1].contains(u"-->");
        blocks.push_back(block);
        i = block.end;
    }
    return blocks;
}

std::vector<SrtCue> ReadCues(const QString& documentText)
{
    const auto lines = SplitLines(documentText);
    std::vector<SrtCue> cues;
    qsizetype textFirst = -1;
    qsizetype textEnd = -1;
    const auto closeCue = [&] {
        if (!cues.empty())
            cues.back().text = JoinLines(lines, textFirst, textEnd);
    };
    for (const LineBlock& block : FindLineBlocks(lines)) {
        const auto times = block.isCue ? ReadTimeLine(lines[block.first + 1]) : std::nullopt;
        if (!times) {
            textEnd = block.end;  // stays text of the cue above, if any
            continue;
        }
        closeCue();
        cues.push_back({times->start, times->end, {}});
        textFirst = block.first + 2;
        textEnd = block.end;
    }
    closeCue();
    return cues;
}
