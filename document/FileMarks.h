#pragma once

#include "document/DocumentText.h"
#include "document/FileTextForm.h"

#include <vector>

// What a file's text needs besides its characters to come back byte for
// byte, kept as marks that move with them: a line break other than the
// file's usual one sits on its separator; a stand-in that holds one of the
// file's separator characters sits on the stand-in's first half. Typed or
// pasted text carries no marks, so a new line break is the usual one and a
// character equal to a stand-in stands for itself.

std::vector<DocumentText::Mark> FileMarksOf(const FileTextForm::Held& held);

std::vector<OddLineBreak> OddLineBreaksOf(const DocumentText& text);

// Where the marked stand-ins begin, ascending.
std::vector<qsizetype> RealStandInsOf(const DocumentText& text, const FileTextForm& form);
