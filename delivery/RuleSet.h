#pragma once

#include "media/FrameRate.h"

#include <QString>
#include <QStringList>
#include <optional>

// The timing and readability limits a delivery is checked against. A limit
// that is absent is not checked; the rule set "none" has none of them.
struct RuleSet {
    std::optional<double> maxCharsPerSecond;
    std::optional<int> maxCharsPerLine;
    std::optional<int> maxLinesPerCue;
    std::optional<qint64> minDurationMs;
    std::optional<qint64> maxDurationMs;
    std::optional<int> minGapFrames;
    std::optional<int> chainFrames;  // gaps of this many frames or less are closed to the minimum gap

    bool operator==(const RuleSet&) const = default;
};

// The names of the rule sets, as the command line and the settings file
// write them: none, en-adult, en-children, zh-adult, zh-children, custom.
namespace RuleSetNames {
inline const QString None = QStringLiteral("none");
inline const QString EnglishAdult = QStringLiteral("en-adult");
inline const QString EnglishChildren = QStringLiteral("en-children");
inline const QString ChineseAdult = QStringLiteral("zh-adult");
inline const QString ChineseChildren = QStringLiteral("zh-children");
inline const QString Custom = QStringLiteral("custom");
}
QStringList AllRuleSetNames();
bool IsRuleSetName(const QString& name);

// The usual figures of streaming services and broadcasters: English 20
// characters per second for adults and 17 for children, 42 per line;
// Simplified Chinese 9 and 7, 16 per line; both 2 lines, 5/6 s to 7 s, gaps
// of at least 2 frames, 12 frames or less chained.
RuleSet EnglishAdultRules();
RuleSet EnglishChildrenRules();
RuleSet ChineseAdultRules();
RuleSet ChineseChildrenRules();

// The rule set of that name, `custom` standing for the given values;
// nothing for an unknown name.
std::optional<RuleSet> RuleSetNamed(const QString& name, const RuleSet& custom = {});

// Milliseconds in a number of frames: at least (rounded up), for a minimum,
// and at most (rounded down), for "this many frames or less", at UsableFrameRate.
qint64 FramesAtLeastMs(int frames, double fps);
qint64 FramesAtMostMs(int frames, double fps);
// The fewest whole frames lasting at least `milliseconds`, in milliseconds.
qint64 WholeFramesAtLeastMs(qint64 milliseconds, double fps);
