#pragma once

#include "delivery/RuleSet.h"
#include "delivery/TimedCue.h"

#include <QMetaType>
#include <QStringList>
#include <vector>

// Cues made short: times in ms and the text's lines.
inline TimedCue MakeCue(qint64 startMs, qint64 endMs, QStringList lines = {QStringLiteral("Hi")},
                        std::optional<qint64> number = std::nullopt)
{
    return TimedCue{number, startMs, endMs, std::move(lines)};
}

using CueList = std::vector<TimedCue>;
Q_DECLARE_METATYPE(CueList)
Q_DECLARE_METATYPE(RuleSet)
