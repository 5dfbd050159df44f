/*
 * Shows two ready-made figures in labels pushed to the right edge. Whether a figure is over comes
 * from the flags in LineFigure; the RuleSet only supplies the limits named in the tooltips, so
 * both arguments should stem from the same rules.
 */
#include "app/LineFigures.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

// A figure over its limit says so by its colour; the property lets it be read back.
void ShowOver(QLabel* label, bool over, const QString& text, const QString& tip)
{
    label->setProperty("over", over);
    // An empty style sheet brings back the normal look once the figure is within its limit.
    label->setStyleSheet(over ? QStringLiteral("color: #d32f2f; font-weight: bold;") : QString());
    if (label->text() != text)
        label->setText(text);
    label->setToolTip(tip);
}

} // namespace

LineFigures::LineFigures(QWidget* parent)
    : QWidget(parent)
    , speed_(new QLabel(this))
    , longest_(new QLabel(this))
{
    speed_->setObjectName(QStringLiteral("speedFigure"));
    longest_->setObjectName(QStringLiteral("longestLineFigure"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addStretch();
    row->addWidget(speed_);
    row->addWidget(longest_);
}

QString LineFigures::lengthsText(const LineFigure& figure)
{
    // One line or none gives the longest length alone; lengths 12 and 9 give "各行 12 / 9 字".
    if (figure.lineLengths.size() < 2)
        return tr("最长行 %1 字").arg(figure.longestLine);
    QStringList lengths;
    for (const int length : figure.lineLengths)
        lengths << QString::number(length);
    return tr("各行 %1 字").arg(lengths.join(QStringLiteral(" / ")));
}

void LineFigures::showFigure(const LineFigure& figure, const RuleSet& rules)
{
    // Works for either limit; one that is not set gets the text saying there is none.
    const auto limit = [](const auto& value) {
        return value ? tr("规则上限：%1").arg(*value) : tr("这个规则集不限制它。");
    };
    // The speed is rounded to one decimal, so 15.04 reads 15.0, while the colour follows speedOver
    // and not the rounded text.
    ShowOver(speed_, figure.speedOver, tr("%1 字/秒").arg(figure.charsPerSecond, 0, 'f', 1),
             tr("按标记的时长，每秒要读的字数。") + u'\n' + limit(rules.maxCharsPerSecond));
    ShowOver(longest_, figure.lineOver, lengthsText(figure), tr("每一行的字数。") + u'\n' + limit(rules.maxCharsPerLine));
}
