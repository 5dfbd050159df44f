/*
 * Supplies the preset limit sets, looks them up by name, and turns frame counts into milliseconds
 * for code that works on cue times. The four language presets share CommonRules and differ only in
 * reading speed and line length.
 */
#include "delivery/RuleSet.h"

#include <cmath>

namespace {

// 5/6 s, rounded up to the millisecond, so that 833 ms is below it.
constexpr qint64 MinDurationMs = 834;
constexpr qint64 MaxDurationMs = 7000;

RuleSet CommonRules(double charsPerSecond, int charsPerLine)
{
    // Filled by position, so the order must follow the fields of RuleSet: 2 lines first, then the
    // durations, then a 2-frame gap and 12-frame chaining.
    return RuleSet{charsPerSecond, charsPerLine, 2, MinDurationMs, MaxDurationMs, 2, 12};
}

// Frame times are rarely whole milliseconds; the tolerance keeps 25 fps exact.
constexpr double Tolerance = 1e-6;

}  // namespace

QStringList AllRuleSetNames()
{
    using namespace RuleSetNames;
    return {None, EnglishAdult, EnglishChildren, ChineseAdult, ChineseChildren, Custom};
}

bool IsRuleSetName(const QString& name)
{
    return AllRuleSetNames().contains(name);
}

RuleSet EnglishAdultRules()
{
    return CommonRules(20, 42);
}

RuleSet EnglishChildrenRules()
{
    return CommonRules(17, 42);
}

RuleSet ChineseAdultRules()
{
    return CommonRules(9, 16);
}

RuleSet ChineseChildrenRules()
{
    return CommonRules(7, 16);
}

std::optional<RuleSet> RuleSetNamed(const QString& name, const RuleSet& custom)
{
    using namespace RuleSetNames;
    // An engaged result with no limits set, distinct from the nullopt an unknown name gives.
    if (name == None)
        return RuleSet{};
    if (name == EnglishAdult)
        return EnglishAdultRules();
    if (name == EnglishChildren)
        return EnglishChildrenRules();
    if (name == ChineseAdult)
        return ChineseAdultRules();
    if (name == ChineseChildren)
        return ChineseChildrenRules();
    if (name == Custom)
        return custom;
    return std::nullopt;
}

qint64 FramesAtLeastMs(int frames, double fps)
{
    // At 24 fps, 2 frames last 83.33 ms and give 84.
    return qint64(std::ceil(frames * 1000.0 / UsableFrameRate(fps) - Tolerance));
}

qint64 WholeFramesAtLeastMs(qint64 milliseconds, double fps)
{
    // Rounds up to frames first, then to milliseconds: at 24 fps, 834 ms is 20.016 frames, so 21
    // frames, 875 ms.
    const double frames = std::ceil(milliseconds * UsableFrameRate(fps) / 1000.0 - Tolerance);
    return FramesAtLeastMs(int(frames), fps);
}

qint64 FramesAtMostMs(int frames, double fps)
{
    return qint64(std::floor(frames * 1000.0 / UsableFrameRate(fps) + Tolerance));
}
