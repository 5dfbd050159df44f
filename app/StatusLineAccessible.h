#pragma once

#include <QAccessibleWidget>

class QLabel;

// The window's status line as a screen reader meets it: a status bar whose
// name is what it says now. The label tells of each new text as a change of
// that name, which reaches the screen reader as it happens.
class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(QLabel* label);

    // Makes the label named statusLabel one of these; once is enough.
    static void install();

    QString text(QAccessible::Text kind) const override;
};
