#pragma once

#include "delivery/CueSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

// Find and replace in the document, beside the window without holding it:
// Enter finds the next match, Shift+Enter the one before, Enter in the
// replace field replaces; Esc closes it.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    // Shown and raised, the caret in the find field, or in the replace field
    // when `replacing`; `selected`, when given, is what to find.
    void showFor(bool replacing, const QString& selected);
    CuePattern pattern() const;
    QString replacement() const;
    void showOutcome(const QString& said);

signals:
    void findAsked(SearchDirection direction);
    void replaceAsked();
    void replaceAllAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* findField_;
    QLineEdit* replaceField_;
    QCheckBox* regularExpression_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWords_;
    QCheckBox* timeLines_;
    QCheckBox* styleTags_;
    QLabel* outcome_;
};
