#include "document/CueBlocks.h"

namespace {

QString JoinedLines(const std::vector<QStringView>& lines)
{
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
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

std::vector<SrtCue> PlayerCues(QStringView documentText, const SrtReading& reading)
{
    std::vector<SrtCue> cues;
    cues.reserve(reading.cues.size());
    for (const TextCue& cue : reading.cues)
        cues.push_back({cue.startMs / 1000.0, cue.endMs / 1000.0, JoinedLines(CueTextLines(documentText, cue))});
    return cues;
}

std::vector<SrtCue> ReadCues(const QString& documentText)
{
    return PlayerCues(documentText, ReadSrt(documentText));
}
