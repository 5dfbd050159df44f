/*
 * Stores unusual line breaks in block formats and reads them back by walking the blocks. Both
 * directions count separators alike: separator n lies between blocks n and n + 1.
 */
#include "document/BlockLineBreaks.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr int BreakProperty = QTextFormat::UserProperty + 1;
constexpr int IdProperty = QTextFormat::UserProperty + 2;

}  // namespace

void MarkOddLineBreaks(QTextDocument& document, const std::vector<OddLineBreak>& odd, int& nextId)
{
    for (const OddLineBreak& b : odd) {
        const QTextBlock after = document.findBlockByNumber(int(b.separator) + 1);
        if (!after.isValid())
            break;
        QTextBlockFormat format;
        format.setProperty(BreakProperty, int(b.lineBreak));
        // A fresh id for each break keeps two neighbouring odd breaks from looking like copies of
        // one.
        format.setProperty(IdProperty, nextId++);
        QTextCursor(after).setBlockFormat(format);
    }
}

std::vector<OddLineBreak> OddLineBreaksOf(const QTextDocument& document)
{
    std::vector<OddLineBreak> odd;
    const int plain = document.begin().blockFormatIndex();
    int previousId = -1;
    // Starts at -1 because the first block has no break before it.
    qsizetype separator = -1;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++separator) {
        if (block.blockFormatIndex() == plain) {
            previousId = -1;
            continue;
        }
        const QTextBlockFormat format = block.blockFormat();
        const int id = format.hasProperty(IdProperty) ? format.intProperty(IdProperty) : -1;
        // Ids 5, 5, 6 on successive blocks give two odd breaks: the second 5 is a copy.
        if (id >= 0 && id != previousId && separator >= 0)
            odd.push_back({separator, LineBreak(format.intProperty(BreakProperty))});
        previousId = id;
    }
    return odd;
}
