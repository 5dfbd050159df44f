/*
 * Looks for lines too long for word wrapping, block by block, over a whole document or the blocks
 * a range touches.
 */
#include "document/LongLines.h"

#include <QTextBlock>

bool HoldsLongLine(const QTextDocument& document)
{
    return TouchesLongLine(document, 0, document.characterCount());
}

bool TouchesLongLine(const QTextDocument& document, int position, int length)
{
    // length() counts the block's separator too, so a line of 10,000 characters gives 10,001 and
    // passes.
    for (QTextBlock block = document.findBlock(position); block.isValid() && block.position() <= position + length;
         block = block.next())
        if (block.length() > LongLineLength)
            return true;
    return false;
}
