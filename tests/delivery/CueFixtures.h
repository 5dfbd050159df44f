#pragma once

#include "delivery/RuleSet.h"
#include "document/Cue.h"

#include <QMetaType>
#include <QStringList>
#include <vector>

// Cues made short: times in ms and the text's lines.
inline Cue MakeCue(qint64 startMs, qint64 endMs, QStringList lines = {QStringLiteral("Hi")},
                        std::optional<qint64> number = std::nullopt)
{
    Cue cue = Cue::timed(startMs, endMs, lines.join(QStringLiteral("\r\n")));
    cue.number = number;
    return cue;
}

using CueList = std::vector<Cue>;
Q_DECLARE_METATYPE(CueList)
Q_DECLARE_METATYPE(RuleSet)
