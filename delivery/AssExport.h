#pragma once

#include "document/Cue.h"

#include <QString>
#include <vector>

// The cues as an ASS script, in list order, written as the preview writes
// them (document/AssScript.h) but whole, without the preview's limits: the
// style written in front of each cue ({\fn...\fs...\pos...} blocks,
// <font color=...>, <b>) becomes override tags on the 384×288 canvas those
// tags are meant for.
QString AssText(const std::vector<Cue>& cues);
