#pragma once

#include <QTextDocument>

// Wrapping at word boundaries searches the rest of a line for a boundary
// for each display line it makes: a line of a million characters without a
// space takes minutes to lay out. A document holding a line this long is
// shown wrapped anywhere, which lays it out in one pass.
constexpr int LongLineLength = 10'000;

bool HoldsLongLine(const QTextDocument& document);

// Whether the lines from `position` to `position + length` hold a long line.
bool TouchesLongLine(const QTextDocument& document, int position, int length);
