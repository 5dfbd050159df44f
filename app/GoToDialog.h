#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// Go to a cue by its number or by a time: Enter goes, Esc closes.
class GoToDialog : public QDialog {
    Q_OBJECT
public:
    explicit GoToDialog(QWidget* parent = nullptr);

    // Shown and raised, the caret in the field with its text selected.
    void showAgain();
    void showOutcome(const QString& said);

signals:
    void goAsked(const QString& typed);

private:
    QLineEdit* field_;
    QLabel* outcome_;
};
