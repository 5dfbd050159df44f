/*
 * Shows the problems found in cues inside the document view. Scrolling, resizing or a change in
 * the problems marks the shown cues anew, while a tooltip event on the viewport looks up the cue
 * under the mouse.
 */
#include "app/DocumentProblems.h"

#include "app/DocumentView.h"
#include "app/ProblemTexts.h"
#include "capture/CueProblems.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

DocumentProblems::DocumentProblems(DocumentView* view, const CueProblems& problems)
    : QObject(view)
    , view_(view)
    , problems_(problems)
{
    connect(&problems_, &CueProblems::changed, this, &DocumentProblems::markShownCues);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &DocumentProblems::markShownCues);
    view_->viewport()->installEventFilter(this);
}

void DocumentProblems::markShownCues()
{
    // Without a cue at the first position the range starts at cue 0; without one at the last it
    // ends at -1, so nothing is marked and the old marks are cleared.
    const auto first = problems_.cueAt(view_->firstShownPosition()).value_or(0);
    const auto last = problems_.cueAt(view_->lastShownPosition()).value_or(-1);
    const auto& begins = problems_.timeLineBegins();
    std::vector<qsizetype> marked;
    for (qsizetype cue = first; cue <= last && cue < qsizetype(begins.size()); ++cue)
        if (!problems_.problemsOf(cue).empty())
            marked.push_back(begins[cue]);
    view_->setLineMarks(marked, QColor(255, 205, 210));
}

QString DocumentProblems::tipAt(int position) const
{
    const auto cue = problems_.cueAt(position);
    if (!cue || problems_.problemsOf(*cue).empty())
        return {};
    // Cues are indexed from 0 but shown from 1: index 4 reads as 5.
    QStringList lines{tr("第 %1 条字幕：").arg(*cue + 1)};
    for (const CueProblem& problem : problems_.problemsOf(*cue))
        lines << ProblemText(problem);
    return lines.join(u'\n');
}

bool DocumentProblems::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is not consumed; it falls through to the base class below.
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
    return true;
}
