/*
 * Translates between two ways of placing the same facts: a file form counts odd line breaks by
 * separator number, while the document's marks hold character positions. Loading turns the first
 * into marks, and saving reads the marks back after any edits.
 */
#include "document/FileMarks.h"

#include <algorithm>

namespace {

// Shares the kind byte with the LineBreak values, so none of those may be 0xFF.
constexpr std::uint8_t RealStandIn = 0xFF;

std::uint8_t OddBreakKind(LineBreak lineBreak)
{
    return std::uint8_t(lineBreak);
}

bool IsOddBreak(const DocumentText::Mark& mark)
{
    return mark.kind != RealStandIn;
}

} // namespace

std::vector<DocumentText::Mark> FileMarksOf(const FileTextForm::Held& held)
{
    std::vector<DocumentText::Mark> marks;
    auto odd = held.oddBreaks.begin();
    qsizetype separator = 0;
    for (qsizetype at = held.text.indexOf(DocumentText::Separator); at >= 0 && odd != held.oddBreaks.end();
         at = held.text.indexOf(DocumentText::Separator, at + 1), ++separator) {
        // In "a", break, "b", break, "c", an odd break with number 1 gets its mark at position 3.
        // The list must be ascending, as an entry passed over would hold up the rest.
        if (odd->separator == separator)
            marks.push_back({at, OddBreakKind((odd++)->lineBreak)});
    }
    for (const qsizetype position : held.realStandIns)
        marks.push_back({position, RealStandIn});
    // DocumentText searches its marks by bisection, so the two lists must be merged into one
    // order.
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    return marks;
}

std::vector<OddLineBreak> OddLineBreaksOf(const DocumentText& text)
{
    std::vector<OddLineBreak> odd;
    qsizetype line = 0;
    for (const DocumentText::Mark& mark : text.marks()) {
        if (!IsOddBreak(mark) || text.text().at(mark.position) != DocumentText::Separator)
            continue;
        // Each line before this one ends in one separator, so the line number is also the
        // separator's number.
        line = text.lineAt(mark.position, line);
        odd.push_back({line, LineBreak(mark.kind)});
    }
    return odd;
}

std::vector<qsizetype> RealStandInsOf(const DocumentText& text, const FileTextForm& form)
{
    std::vector<qsizetype> positions;
    const QString& characters = text.text();
    for (const DocumentText::Mark& mark : text.marks())
        if (!IsOddBreak(mark) && mark.position + 1 < characters.size()
            && form.isStandIn(characters[mark.position], characters[mark.position + 1]))
            positions.push_back(mark.position);
    return positions;
}
