#pragma once

#include "document/FileTextForm.h"

#include <QTextDocument>
#include <vector>

// A stand-in that holds a file's separator character is marked in its
// character format; a character equal to a stand-in that the user types or
// pastes is not, so it stands for itself. Undo and redo keep the marks with
// their characters. Typed text takes the format of the character before it
// (at a line's start, after it), so one typed right beside a marked stand-in
// is taken for a separator too.

// Marks the stand-ins beginning at `positions`, in the caller's edit block.
void MarkRealStandIns(QTextDocument& document, const std::vector<qsizetype>& positions);

// Where the marked stand-ins begin, ascending.
std::vector<qsizetype> RealStandInsOf(const QTextDocument& document, const FileTextForm& form);
