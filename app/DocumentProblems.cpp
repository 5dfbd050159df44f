/*
 * Marks the time lines of shown cues that break a rule and answers tooltip events with the rules
 * broken. markShownCues runs again after each indexing, scroll and resize, reading the indexer's
 * current index each time. Tooltips read the same index through tipAt.
 */
#include "app/DocumentProblems.h"

#include "app/DocumentView.h"
#include "app/ProblemTexts.h"
#include "capture/CueIndexer.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

DocumentProblems::DocumentProblems(DocumentView* view, const CueIndexer& indexer)
    : QObject(view)
    , view_(view)
    , indexer_(indexer)
{
    connect(&indexer_, &CueIndexer::indexed, this, &DocumentProblems::markShownCues);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &DocumentProblems::markShownCues);
    // Tooltip and resize events of a scroll area's contents arrive at its viewport, not at the
    // view.
    view_->viewport()->installEventFilter(this);
}

void DocumentProblems::markShownCues()
{
    const CueIndex& index = indexer_.index();
    const auto first = index.cueAt(view_->firstShownPosition()).value_or(0);
    // With no cue at the last shown position, -1 ends the loop before it starts and an empty list
    // of marks is set.
    const auto last = index.cueAt(view_->lastShownPosition()).value_or(-1);
    std::vector<qsizetype> marked;
    for (qsizetype cue = first; cue <= last && cue < qsizetype(index.cues.size()); ++cue)
        if (!index.problemsOf(cue).empty())
            marked.push_back(index.cues[cue].timeLine.begin);
    view_->setLineMarks(marked, QColor(255, 205, 210));
}

QString DocumentProblems::tipAt(int position) const
{
    const CueIndex& index = indexer_.index();
    const auto cue = index.cueAt(position);
    if (!cue || index.problemsOf(*cue).empty())
        return {};
    QStringList lines{tr("第 %1 条字幕：").arg(*cue + 1)};
    for (const CueProblem& problem : index.problemsOf(*cue))
        lines << ProblemText(problem);
    return lines.join(u'\n');
}

bool DocumentProblems::eventFilter(QObject* watched, QEvent* event)
{
    // Resizing changes which cues are shown without necessarily moving the scroll bar. The event
    // is still passed on below.
    if (event->type() == QEvent::Resize)
        markShownCues();
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tipAt(view_->positionAt(help->pos()));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, view_->viewport());
    // The tooltip event is consumed even when there is no tip, after hiding any tip left from
    // another cue.
    return true;
}
