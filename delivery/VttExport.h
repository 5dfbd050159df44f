#pragma once

#include "document/Cue.h"

#include <QString>
#include <vector>

// The cues as a WebVTT file, in list order. <b>, <i> and <u> are kept;
// other markup and {\...} override blocks are dropped; '&', '<' and '>'
// left in the text are escaped, and a line left blank is dropped, as it
// would end the cue.
QString VttText(const std::vector<Cue>& cues);

// A cue line as WebVTT cue text.
QString VttCueLine(QStringView line);

// HH:MM:SS.mmm, the hours taking more digits from 100 on; negative as 0.
QString VttTime(qint64 milliseconds);
