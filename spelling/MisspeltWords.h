#pragma once

#include "delivery/CueIndex.h"

#include <vector>

class DocumentText;
class Spelling;

// The misspelt words of the cues' text lines among the lines that hold
// [from, to] of `text`, in order; `index` is a reading of the text as it
// is. Number lines, time lines and whatever lies before the first cue are
// not looked at.
std::vector<TextSpan> MisspeltWords(const DocumentText& text, qsizetype from, qsizetype to, const CueIndex& index,
                                    Spelling& spelling);

// The misspelt words of one line of typed text.
std::vector<TextSpan> MisspeltWords(QStringView line, Spelling& spelling);
