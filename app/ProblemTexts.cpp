/*
 * Turns a broken cue rule into the translated words the window shows. ProblemText() joins
 * RuleTitle() and ProblemValue(), so title and value can also be used alone. The functions keep no
 * state and look their texts up at each call, so they follow the translator installed at that
 * moment.
 */
#include "app/ProblemTexts.h"

#include <QCoreApplication>
#include <cmath>

namespace {

QString Number(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 1);
}

} // namespace

QString RuleTitle(Rule rule)
{
    switch (rule) {
    case Rule::ReadingSpeed: return QCoreApplication::translate("ProblemTexts", "阅读速度");
    case Rule::LineLength: return QCoreApplication::translate("ProblemTexts", "行长");
    case Rule::LineCount: return QCoreApplication::translate("ProblemTexts", "行数");
    case Rule::TooShort: return QCoreApplication::translate("ProblemTexts", "显示太短");
    case Rule::TooLong: return QCoreApplication::translate("ProblemTexts", "显示太长");
    case Rule::GapTooSmall: return QCoreApplication::translate("ProblemTexts", "间隔太小");
    case Rule::Overlap: return QCoreApplication::translate("ProblemTexts", "与上一条重叠");
    case Rule::OutOfOrder: return QCoreApplication::translate("ProblemTexts", "早于上一条开始");
    case Rule::EndBeforeStart: return QCoreApplication::translate("ProblemTexts", "结束早于开始");
    }
    // Reached only by a value outside the cases above; the caller then gets a null string.
    return {};
}

QString ProblemValue(const CueProblem& problem)
{
    const QString value = Number(problem.value);
    const QString limit = Number(problem.limit);
    // The rule decides the unit and whether the limit is an upper or a lower one. The last three
    // rules show only the amount in milliseconds, without a limit.
    switch (problem.rule) {
    case Rule::ReadingSpeed: return QCoreApplication::translate("ProblemTexts", "%1 字/秒（最多 %2）").arg(value, limit);
    case Rule::LineLength: return QCoreApplication::translate("ProblemTexts", "%1 字（最多 %2）").arg(value, limit);
    case Rule::LineCount: return QCoreApplication::translate("ProblemTexts", "%1 行（最多 %2）").arg(value, limit);
    case Rule::TooShort:
    case Rule::GapTooSmall: return QCoreApplication::translate("ProblemTexts", "%1 毫秒（至少 %2）").arg(value, limit);
    case Rule::TooLong: return QCoreApplication::translate("ProblemTexts", "%1 毫秒（最多 %2）").arg(value, limit);
    case Rule::Overlap:
    case Rule::OutOfOrder:
    case Rule::EndBeforeStart: return QCoreApplication::translate("ProblemTexts", "%1 毫秒").arg(value);
    }
    return {};
}

QString ProblemText(const CueProblem& problem)
{
    return QCoreApplication::translate("ProblemTexts", "%1：%2").arg(RuleTitle(problem.rule), ProblemValue(problem));
}
