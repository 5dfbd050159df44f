/*
 * Measures cues against a rule set and lists what they break, leaving the cues unchanged.
 * CheckCues() splits each cue into lines and hands it, with the cue before it, to one CueChecker,
 * which appends to the list being returned. Problems thus come in cue order and, within a cue,
 * text before duration before position. A limit that is not set is not checked.
 */
#include "delivery/CueChecks.h"

#include "delivery/ReadingLength.h"

#include <QStringTokenizer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

// Keeps references to the rules and the problem list, so both must outlive it. The minimum gap,
// given in frames, is turned into milliseconds once.
class CueChecker {
public:
    CueChecker(const RuleSet& rules, double fps, std::vector<CueProblem>& problems)
        : rules_(rules)
        , minGapMs_(rules.minGapFrames ? FramesAtLeastMs(*rules.minGapFrames, fps) : 0)
        , problems_(problems)
    {
    }

    void check(qsizetype index, const Cue& cue, const std::vector<QStringView>& lines, const Cue* before)
    {
        checkText(index, cue, lines);
        checkDuration(index, cue);
        if (before)
            checkAfter(index, *before, cue);
    }

private:
    void add(qsizetype index, Rule rule, double value, double limit)
    {
        problems_.push_back({index, rule, value, limit});
    }

    // One cue can break all three text rules. A value equal to its limit passes: 42 characters are
    // fine where 42 are allowed.
    void checkText(qsizetype index, const Cue& cue, const std::vector<QStringView>& lines)
    {
        const auto count = qsizetype(lines.size());
        if (rules_.maxLinesPerCue && count > *rules_.maxLinesPerCue)
            add(index, Rule::LineCount, count, *rules_.maxLinesPerCue);
        // Measuring goes through each line's text, so it is skipped when neither limit needs it.
        if (!rules_.maxCharsPerLine && !rules_.maxCharsPerSecond)
            return;
        int total = 0;
        int longest = 0;
        for (const auto& line : lines) {
            const int length = ReadingLength(line);
            total += length;
            longest = std::max(longest, length);
        }
        if (rules_.maxCharsPerLine && longest > *rules_.maxCharsPerLine)
            add(index, Rule::LineLength, longest, *rules_.maxCharsPerLine);
        // A cue without a positive duration has no speed, and zero would be divided by.
        if (rules_.maxCharsPerSecond && total > 0 && cue.durationMs() > 0) {
            // 45 characters in 2000 ms make 45 × 1000 / 2000 = 22.5 per second, over a limit of
            // 20.
            const double speed = total * 1000.0 / double(cue.durationMs());
            if (speed > *rules_.maxCharsPerSecond)
                add(index, Rule::ReadingSpeed, speed, *rules_.maxCharsPerSecond);
        }
    }

    void checkDuration(qsizetype index, const Cue& cue)
    {
        const qint64 duration = cue.durationMs();
        // Reported as a positive amount: 5000 to 4800 gives 200. Such a cue is not called too
        // short as well, while one of zero length goes on to the limits below.
        if (duration < 0) {
            add(index, Rule::EndBeforeStart, -duration, 0);
            return;
        }
        if (rules_.minDurationMs && duration < *rules_.minDurationMs)
            add(index, Rule::TooShort, duration, *rules_.minDurationMs);
        if (rules_.maxDurationMs && duration > *rules_.maxDurationMs)
            add(index, Rule::TooLong, duration, *rules_.maxDurationMs);
    }

    // Gives at most one problem per pair. After a cue from 5000 to 7000, a start at 4000 is out of
    // order by 1000, one at 6500 overlaps by 500, and one at 7040 leaves a gap of 40, too small if
    // 80 is the minimum.
    void checkAfter(qsizetype index, const Cue& before, const Cue& cue)
    {
        if (cue.startMs < before.startMs)
            return add(index, Rule::OutOfOrder, before.startMs - cue.startMs, 0);
        const qint64 gap = cue.startMs - before.endMs;
        if (gap < 0)
            return add(index, Rule::Overlap, -gap, 0);
        if (rules_.minGapFrames && gap < minGapMs_)
            add(index, Rule::GapTooSmall, gap, minGapMs_);
    }

    const RuleSet& rules_;
    const qint64 minGapMs_;
    std::vector<CueProblem>& problems_;
};

// A cue's lines, split at the CR LF that joins them, into `lines`.
void LinesOf(const Cue& cue, std::vector<QStringView>& lines)
{
    // The views point into cue.text, so they hold only while the cue lives unchanged.
    lines.clear();
    // Splitting an empty text would give one empty line, but it must count as none.
    if (cue.text.isEmpty())
        return;
    for (const QStringView line : QStringTokenizer(cue.text, u"\r\n"))
        lines.push_back(line);
}

}  // namespace

QString RuleName(Rule rule)
{
    // Without a default label, a compiler can warn when a new rule has no name here.
    switch (rule) {
    case Rule::ReadingSpeed: return QStringLiteral("reading-speed");
    case Rule::LineLength: return QStringLiteral("line-length");
    case Rule::LineCount: return QStringLiteral("line-count");
    case Rule::TooShort: return QStringLiteral("too-short");
    case Rule::TooLong: return QStringLiteral("too-long");
    case Rule::GapTooSmall: return QStringLiteral("gap-too-small");
    case Rule::Overlap: return QStringLiteral("overlap");
    case Rule::OutOfOrder: return QStringLiteral("out-of-order");
    case Rule::EndBeforeStart: return QStringLiteral("end-before-start");
    }
    return {};
}

std::vector<CueProblem> CheckCues(const std::vector<Cue>& cues, const RuleSet& rules, double fps, qsizetype first,
                                  qsizetype last)
{
    std::vector<CueProblem> problems;
    CueChecker checker(rules, fps, problems);
    std::vector<QStringView> lines;
    // The default for last is one below the maximum so that adding 1 cannot overflow; callers must
    // not pass the maximum itself.
    const qsizetype end = std::min(last + 1, qsizetype(cues.size()));
    for (qsizetype index = std::max<qsizetype>(first, 0); index < end; ++index) {
        LinesOf(cues[index], lines);
        // The cue before is taken from the whole list, even outside the range: checking 3 to 4
        // also compares 3 with 2.
        checker.check(index, cues[index], lines, index > 0 ? &cues[index - 1] : nullptr);
    }
    return problems;
}

QString ProblemValueText(const CueProblem& problem)
{
    // Whole values print without decimals, others with one: 24 and 22.5. A speed of 20.04 shows as
    // 20.0 beside its limit of 20.
    const auto number = [](double value) { return QString::number(value, 'f', value == std::floor(value) ? 0 : 1); };
    switch (problem.rule) {
    case Rule::ReadingSpeed:
        return QStringLiteral("%1 characters/s (at most %2)").arg(number(problem.value), number(problem.limit));
    case Rule::LineLength:
        return QStringLiteral("%1 characters (at most %2)").arg(number(problem.value), number(problem.limit));
    case Rule::LineCount:
        return QStringLiteral("%1 lines (at most %2)").arg(number(problem.value), number(problem.limit));
    case Rule::TooShort:
        return QStringLiteral("%1 ms (at least %2)").arg(number(problem.value), number(problem.limit));
    case Rule::TooLong:
        return QStringLiteral("%1 ms (at most %2)").arg(number(problem.value), number(problem.limit));
    case Rule::GapTooSmall:
        return QStringLiteral("%1 ms (at least %2)").arg(number(problem.value), number(problem.limit));
    case Rule::Overlap:
    case Rule::OutOfOrder:
    case Rule::EndBeforeStart:
        return QStringLiteral("%1 ms").arg(number(problem.value));
    }
    return {};
}
