#pragma once

#include "document/SrtReader.h"

#include <QStringView>
#include <vector>

// The words a spell checker looks at in one line of cue text, in order.
// Style tags ({\...} override blocks, <...> tags) and CJK text are not
// words; a run of letters that holds a digit (3rd, MP4) is none either.
// An apostrophe between letters is part of the word (don't, o'clock), a
// hyphen is not (well-known is two words).
std::vector<TextSpan> CheckedWords(QStringView line);
