#pragma once

#include <QFrame>

class CueIndexer;
class QLabel;
class QTableView;
class ProblemModel;

// Every problem of the document's cues (cue, rule, value), following each
// check; choosing one asks for its cue. A panel under the document, so it
// never covers the cue it leads to.
class ProblemList : public QFrame {
    Q_OBJECT
public:
    ProblemList(const CueIndexer& indexer, QWidget* parent = nullptr);

    // The first problem of the cue at this document position becomes the
    // current row; the cue is not asked for again.
    void followCaret(qsizetype position);

signals:
    void cueChosen(qsizetype cue);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();

    const CueIndexer& indexer_;
    ProblemModel* model_;
    QTableView* table_;
    QLabel* summary_;
};
