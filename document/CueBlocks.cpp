/*
 * Splits text into lines and turns the cues of a reading into player cues, with times in seconds
 * and lines joined by CR LF. ReadCues does this for a whole document; the longer PlayerCues
 * converts only the cues read again and copies the others from the earlier list.
 */
#include "document/CueBlocks.h"

#include <algorithm>

namespace {

// Sized exactly: appending to an empty string would round its room up to a
// power of two, which for a 200,000-cue document is 20 MB more.
QString JoinedLines(const std::vector<QStringView>& lines)
{
    qsizetype length = 0;
    for (const QStringView line : lines)
        length += line.size() + 2;
    QString text;
    // Each line was counted with a break, one too many: lines of 5 and 3 characters need 10. No
    // lines at all would give -2, hence the floor of 0.
    text.reserve(std::max<qsizetype>(length - 2, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += lines[i];
    }
    return text;
}

SrtCue PlayerCue(QStringView documentText, const TextCue& cue)
{
    return {cue.startMs / 1000.0, cue.endMs / 1000.0, JoinedLines(CueTextLines(documentText, cue))};
}

}  // namespace

// The lines are views into the text, which must outlive them. CR LF, CR and LF each end a line.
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
    // Text that ends in a break gives no empty last line, and empty text gives no lines.
    if (begin < text.size())
        lines.push_back(text.sliced(begin));
    return lines;
}

std::vector<SrtCue> PlayerCues(QStringView documentText, const SrtReading& reading)
{
    std::vector<SrtCue> cues;
    cues.reserve(reading.cues.size());
    for (const TextCue& cue : reading.cues)
        cues.push_back(PlayerCue(documentText, cue));
    return cues;
}

std::vector<SrtCue> PlayerCues(QStringView documentText, const SrtReading& reading, RereadCues reread,
                               const std::vector<SrtCue>& before)
{
    const qsizetype count = qsizetype(reading.cues.size());
    // The unchanged cues at the end: of 10 cues with 2 reread from index 3, 5 remain. If the
    // earlier list had 9, its first 3 and last 5 are copied and the 2 new ones replace the one
    // between.
    const qsizetype after = count - reread.first - reread.count;
    // The two copied ranges must fit in the earlier list without overlapping; otherwise every cue
    // is converted anew.
    if (after < 0 || reread.first + after > qsizetype(before.size()))
        return PlayerCues(documentText, reading);
    std::vector<SrtCue> cues;
    cues.reserve(count);
    cues.insert(cues.end(), before.begin(), before.begin() + reread.first);
    for (qsizetype i = reread.first; i < reread.first + reread.count; ++i)
        cues.push_back(PlayerCue(documentText, reading.cues[i]));
    cues.insert(cues.end(), before.end() - after, before.end());
    return cues;
}

std::vector<SrtCue> ReadCues(const QString& documentText)
{
    return PlayerCues(documentText, ReadSrt(documentText));
}
