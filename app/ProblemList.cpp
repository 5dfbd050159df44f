/*
 * Shows the cue problems found by the indexer in a table under a summary line. Each finished
 * check, and each showing of the panel, copies the problems from the index into the model; while
 * the panel is hidden, checks and caret moves are let go. Activating a row sends its cue out
 * through cueChosen. followCaret() goes the other way, from a document position to a row, and does
 * not emit that signal.
 */
#include "app/ProblemList.h"

#include "app/ProblemTexts.h"
#include "capture/CueIndexer.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTableView>

// The problems as rows of cue, rule and value.
class ProblemModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setProblems(const std::vector<CueProblem>& problems)
    {
        // The reset makes the view drop its selection and current row, so both are lost at each
        // new check.
        beginResetModel();
        problems_ = problems;
        endResetModel();
    }
    const CueProblem& problem(int row) const { return problems_[size_t(row)]; }
    std::optional<int> firstRowOf(qsizetype cue) const
    {
        // The binary search needs the problems sorted by cue. With cues 0, 2, 2, 5, asking for 2
        // gives row 1, the first of the two; asking for 3 lands on the row of cue 5, so there is
        // no row to give.
        const auto first = std::ranges::lower_bound(problems_, cue, {}, &CueProblem::cue);
        if (first == problems_.end() || first->cue != cue)
            return std::nullopt;
        return int(first - problems_.begin());
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(problems_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const CueProblem& problem = problems_[size_t(index.row())];
        switch (index.column()) {
        // Cues count from 0 in the index and from 1 on screen.
        case 0: return QString::number(problem.cue + 1);
        case 1: return RuleTitle(problem.rule);
        default: return ProblemValue(problem);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        // The model has no Q_OBJECT, so its own tr() would look these texts up under its Qt base
        // class; they are filed under ProblemList instead.
        case 0: return ProblemList::tr("字幕");
        case 1: return ProblemList::tr("规则");
        default: return ProblemList::tr("数值");
        }
    }

private:
    std::vector<CueProblem> problems_;
};

ProblemList::ProblemList(const CueIndexer& indexer, QWidget* parent)
    : QFrame(parent)
    , indexer_(indexer)
    , model_(new ProblemModel(this))
    , table_(new QTableView(this))
    , summary_(new QLabel(this))
{
    setFrameShape(QFrame::StyledPanel);
    table_->setObjectName(QStringLiteral("problemTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAccessibleName(tr("字幕问题列表"));
    summary_->setObjectName(QStringLiteral("problemSummary"));
    summary_->setWordWrap(true);
    setFocusProxy(table_);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("problemListClose"));
    close->setText(tr("关闭"));
    close->setToolTip(tr("关闭字幕问题列表"));
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    auto* top = new QHBoxLayout;
    top->addWidget(summary_, 1);
    top->addWidget(close, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(table_);
    // The table shows the model with no sorting proxy between, so the row of the view is also the
    // place in the problems.
    connect(table_, &QTableView::activated, this,
            [this](const QModelIndex& index) { emit cueChosen(model_->problem(index.row()).cue); });
    connect(&indexer_, &CueIndexer::indexed, this, &ProblemList::follow);
}

void ProblemList::showEvent(QShowEvent* event)
{
    // Qt already counts the widget as visible when this event arrives, so follow() does not turn
    // back at its check.
    QFrame::showEvent(event);
    follow();
}

// Hidden, it lets the checks go by: it catches up when shown.
void ProblemList::follow()
{
    if (!isVisible())
        return;
    const std::vector<CueProblem>& problems = indexer_.index().problems;
    model_->setProblems(problems);
    // Measured from the rows just set, so this comes after setProblems(); the last column takes
    // the width left over.
    table_->resizeColumnToContents(0);
    table_->resizeColumnToContents(1);
    summary_->setText(problems.empty() ? tr("没有发现问题。")
                                       : tr("%n 个问题：双击一行跳到那条字幕。", nullptr, int(problems.size())));
}

void ProblemList::followCaret(qsizetype position)
{
    if (!isVisible())
        return;
    const std::optional<qsizetype> cue = indexer_.index().cueAt(position);
    // A position outside the cues and a cue without problems end alike: no row, and the selection
    // is cleared.
    const std::optional<int> row = cue ? model_->firstRowOf(*cue) : std::nullopt;
    if (!row) {
        table_->clearSelection();
        return;
    }
    table_->setCurrentIndex(model_->index(*row, 0));
    table_->scrollTo(model_->index(*row, 0));
}
