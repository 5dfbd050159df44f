#pragma once

#include "document/LineBreak.h"

#include <QTextDocument>
#include <vector>

// A line break other than the file's usual one is kept in the format of the
// block after it, with an id of its own. Block formats take part in undo and
// move with their lines; a block split off another (Enter) gets a copy of
// its format, so a block whose id is the one before it's is such a copy, and
// the break before it is new: the usual one.

// Marks the blocks after `odd` breaks; `nextId` gives the ids.
void MarkOddLineBreaks(QTextDocument& document, const std::vector<OddLineBreak>& odd, int& nextId);

std::vector<OddLineBreak> OddLineBreaksOf(const QTextDocument& document);
