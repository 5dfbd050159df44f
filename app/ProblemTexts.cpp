#include "app/ProblemTexts.h"

#include <QCoreApplication>
#include <cmath>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ProblemTexts", text);
}

QString Number(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 1);
}

} // namespace

QString RuleTitle(Rule rule)
{
    switch (rule) {
    case Rule::ReadingSpeed: return Tr("阅读速度");
    case Rule::LineLength: return Tr("行长");
    case Rule::LineCount: return Tr("行数");
    case Rule::TooShort: return Tr("显示太短");
    case Rule::TooLong: return Tr("显示太长");
    case Rule::GapTooSmall: return Tr("间隔太小");
    case Rule::Overlap: return Tr("与上一条重叠");
    case Rule::OutOfOrder: return Tr("早于上一条开始");
    case Rule::EndBeforeStart: return Tr("结束早于开始");
    }
    return {};
}

QString ProblemValue(const CueProblem& problem)
{
    const QString value = Number(problem.value);
    const QString limit = Number(problem.limit);
    switch (problem.rule) {
    case Rule::ReadingSpeed: return Tr("%1 字/秒（最多 %2）").arg(value, limit);
    case Rule::LineLength: return Tr("%1 字（最多 %2）").arg(value, limit);
    case Rule::LineCount: return Tr("%1 行（最多 %2）").arg(value, limit);
    case Rule::TooShort:
    case Rule::GapTooSmall: return Tr("%1 毫秒（至少 %2）").arg(value, limit);
    case Rule::TooLong: return Tr("%1 毫秒（最多 %2）").arg(value, limit);
    case Rule::Overlap:
    case Rule::OutOfOrder:
    case Rule::EndBeforeStart: return Tr("%1 毫秒").arg(value);
    }
    return {};
}

QString ProblemText(const CueProblem& problem)
{
    return Tr("%1：%2").arg(RuleTitle(problem.rule), ProblemValue(problem));
}
