/*
 * Scans a line from left to right and returns the spans of the words to check. At each position a
 * style tag is tried first and skipped whole; failing that, a letter or digit starts a run, and
 * anything else is stepped over. Runs that hold a digit are consumed but not returned. Positions
 * count UTF-16 units, so a surrogate pair moves the scan by two.
 */
#include "spelling/CheckedWords.h"

#include <QChar>

namespace {

bool IsApostrophe(char32_t c)
{
    return c == u'\'' || c == U'\u2019';
}

bool IsCjk(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

bool IsWordLetter(char32_t c)
{
    // Marks count as letters so that an accent stored as its own code point does not split its
    // word. Leaving out CJK makes it a word boundary: 看movie yields only movie.
    return (QChar::isLetter(c) || QChar::isMark(c)) && !IsCjk(c);
}

// One code point and its length in UTF-16 units.
std::pair<char32_t, qsizetype> CodePointAt(QStringView line, qsizetype at)
{
    if (at + 1 < line.size() && line[at].isHighSurrogate() && line[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(line[at], line[at + 1]), 2};
    // A lone surrogate comes back as itself with length 1, so the scan still moves on.
    return {line[at].unicode(), 1};
}

// Where a style tag starting at `at` ends (past its closing character), or `at` when none starts there.
qsizetype TagEnd(QStringView line, qsizetype at)
{
    if (line.sliced(at).startsWith(u"{\\")) {
        const qsizetype close = line.indexOf(u'}', at);
        // A block that is never closed is no tag, and its text is scanned like any other.
        return close < 0 ? at : close + 1;
    }
    if (line[at] != u'<')
        return at;
    qsizetype name = at + 1;
    if (name < line.size() && line[name] == u'/')
        ++name;
    if (name >= line.size() || !line[name].isLetter())
        return at;
    const qsizetype close = line.indexOf(u'>', name);
    const qsizetype nextOpen = line.indexOf(u'<', name);
    // In `<b <i>` the first `<` starts no tag, because another `<` comes before the `>`.
    if (close < 0 || (nextOpen >= 0 && nextOpen < close))
        return at;
    return close + 1;
}

// The word run from `at`: letters, digits, and apostrophes between letters.
qsizetype RunEnd(QStringView line, qsizetype at, bool& holdsDigit)
{
    qsizetype end = at;
    while (end < line.size()) {
        const auto [c, size] = CodePointAt(line, end);
        if (IsWordLetter(c) || QChar::isDigit(c)) {
            holdsDigit = holdsDigit || QChar::isDigit(c);
            end += size;
            continue;
        }
        if (!IsApostrophe(c) || end + size >= line.size())
            break;
        // Only a letter may follow the apostrophe: dogs' ends at the s, while 1990's is one run
        // and is dropped whole for its digits.
        const char32_t next = CodePointAt(line, end + size).first;
        if (!IsWordLetter(next))
            break;
        end += size;
    }
    return end;
}

}  // namespace

std::vector<TextSpan> CheckedWords(QStringView line)
{
    std::vector<TextSpan> words;
    qsizetype at = 0;
    while (at < line.size()) {
        if (const qsizetype tagEnd = TagEnd(line, at); tagEnd > at) {
            at = tagEnd;
            continue;
        }
        const auto [c, size] = CodePointAt(line, at);
        if (!IsWordLetter(c) && !QChar::isDigit(c)) {
            at += size;
            continue;
        }
        bool holdsDigit = false;
        const qsizetype end = RunEnd(line, at, holdsDigit);
        if (!holdsDigit)
            words.push_back(TextSpan::of(at, end));
        // The run holds at least the code point tested above, so the loop always advances.
        at = end;
    }
    return words;
}
