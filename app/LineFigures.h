#pragma once

#include "delivery/LineFigure.h"

#include <QWidget>

class QLabel;

// Beside the line being typed: how fast it must be read over its marked
// segment and how long its longest line is, each in red when over the rule.
class LineFigures : public QWidget {
    Q_OBJECT
public:
    explicit LineFigures(QWidget* parent = nullptr);

    void showFigure(const LineFigure& figure, const RuleSet& rules);

private:
    QLabel* speed_;
    QLabel* longest_;
};
