#pragma once

#include <QDialog>

class CueIndexer;
class QLabel;
class QTableView;
class ProblemModel;

// Every problem of the document's cues (cue, rule, value), following each
// check; choosing one asks for its cue. It stays open beside the window.
class ProblemList : public QDialog {
    Q_OBJECT
public:
    ProblemList(const CueIndexer& indexer, QWidget* parent = nullptr);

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
