#pragma once

#include "delivery/TimedCue.h"

#include <QString>
#include <vector>

// The cues as an ASS script, in list order, through the preview's own
// writing (document/AssScript.h): the style written in front of each cue
// ({\fn...\fs...\pos...} blocks, <font color=...>, <b>) becomes override
// tags on the 384×288 canvas those tags are meant for.
QString AssText(const std::vector<TimedCue>& cues);
