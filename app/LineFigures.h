#pragma once

#include "delivery/LineFigure.h"

#include <QWidget>

class QLabel;

// Beside the line being typed: how fast it must be read over its marked
// segment and how long its lines are, each in red when over the rule.
class LineFigures : public QWidget {
    Q_OBJECT
public:
    explicit LineFigures(QWidget* parent = nullptr);

    void showFigure(const LineFigure& figure, const RuleSet& rules);

private:
    // The longest line's length, or with more lines each one's.
    static QString lengthsText(const LineFigure& figure);

    QLabel* speed_;
    QLabel* longest_;
};
