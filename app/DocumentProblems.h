#pragma once

#include <QObject>

class CueIndexer;
class DocumentView;

// In the document view, the time line of each cue that breaks a rule is
// marked, and hovering over the cue names the rules. Only the cues on
// screen are looked at: a long document holds hundreds of thousands.
class DocumentProblems : public QObject {
    Q_OBJECT
public:
    DocumentProblems(DocumentView* view, const CueIndexer& indexer);

    // The tooltip of the cue holding `position` of the document; empty when it breaks no rule.
    QString tipAt(int position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markShownCues();

    DocumentView* view_;
    const CueIndexer& indexer_;
};
