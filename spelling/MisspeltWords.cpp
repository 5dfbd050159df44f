/*
 * Finds misspelt words and gives their positions in the document. The document version walks the
 * lines, passes over those outside cue text and hands the rest to the one-line version, which
 * splits them with CheckedWords() and asks Spelling about each word.
 */
#include "spelling/MisspeltWords.h"

#include "document/DocumentText.h"
#include "spelling/CheckedWords.h"
#include "spelling/Spelling.h"

namespace {

bool IsCueText(const CueIndex& index, qsizetype lineStart)
{
    const std::optional<qsizetype> cue = index.cueAt(lineStart);
    if (!cue)
        return false;
    const TextSpan text = static_cast<const TextCue&>(index.cues[size_t(*cue)]).text;
    // The end is included, so an empty text span still matches the line it stands on.
    return lineStart >= text.begin && lineStart <= text.end;
}

}  // namespace

std::vector<TextSpan> MisspeltWords(QStringView line, Spelling& spelling)
{
    std::vector<TextSpan> misspelt;
    for (const TextSpan word : CheckedWords(line))
        if (spelling.isMisspelt(line.sliced(word.begin, word.size()).toString()))
            misspelt.push_back(word);
    return misspelt;
}

std::vector<TextSpan> MisspeltWords(const DocumentText& text, qsizetype from, qsizetype to, const CueIndex& index,
                                    Spelling& spelling)
{
    std::vector<TextSpan> misspelt;
    if (!spelling.isOn())
        return misspelt;
    const qsizetype lastLine = text.lineAt(to);
    for (qsizetype line = text.lineAt(from); line <= lastLine; ++line) {
        const qsizetype start = text.lineStart(line);
        if (!IsCueText(index, start))
            continue;
        // Spans come back relative to the line: a word at 4 to 9 in a line starting at 120 becomes
        // 124 to 129.
        for (const TextSpan word : MisspeltWords(text.line(line), spelling))
            misspelt.push_back(TextSpan::of(start + word.begin, start + word.end));
    }
    return misspelt;
}
