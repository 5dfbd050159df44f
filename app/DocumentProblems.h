#pragma once

#include <QObject>

class CueProblems;
class QPlainTextEdit;

// In the document view, the time line of each cue that breaks a rule is
// marked, and hovering over the cue names the rules. Only the cues on
// screen are marked: a mark is a cursor the document moves on every edit.
class DocumentProblems : public QObject {
    Q_OBJECT
public:
    DocumentProblems(QPlainTextEdit* view, const CueProblems& problems);

    // The tooltip of the cue holding `position` of the document; empty when it breaks no rule.
    QString tipAt(int position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markShownCues();

    QPlainTextEdit* view_;
    const CueProblems& problems_;
};
