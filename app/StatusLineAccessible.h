#pragma once

#include <QAccessibleWidget>

class QLabel;

// The window's status line as a screen reader meets it: a status bar whose
// name is what it says now, so a change of it is heard as a change of name.
class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(QLabel* label);

    // Makes the label named statusLabel one of these; once is enough.
    static void install();

    QString text(QAccessible::Text kind) const override;
};
