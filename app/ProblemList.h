#pragma once

#include <QDialog>

class CueProblems;
class QLabel;
class QTableView;
class ProblemModel;

// Every problem of the document's cues (cue, rule, value), following each
// check; choosing one asks for its cue. It stays open beside the window.
class ProblemList : public QDialog {
    Q_OBJECT
public:
    ProblemList(const CueProblems& problems, QWidget* parent = nullptr);

signals:
    void cueChosen(qsizetype cue);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();

    const CueProblems& problems_;
    ProblemModel* model_;
    QTableView* table_;
    QLabel* summary_;
};
