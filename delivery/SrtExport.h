#pragma once

#include "document/Cue.h"

#include <QString>
#include <vector>

// The cues as standard SRT (a comma before the milliseconds), numbered 1, 2,
// 3... in list order. A line left blank is dropped, as it would end the cue.
QString SrtText(const std::vector<Cue>& cues);
