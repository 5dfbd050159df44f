#include "app/DocumentProblems.h"

#include "app/ProblemTexts.h"
#include "capture/CueProblems.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace {

QTextEdit::ExtraSelection TimeLineMark(const QTextBlock& block)
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(QColor(255, 205, 210));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    return mark;
}

} // namespace

DocumentProblems::DocumentProblems(QPlainTextEdit* view, const CueProblems& problems)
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
    const QTextDocument* document = view_->document();
    const QRect shown = view_->viewport()->rect();
    const auto first = problems_.cueAt(view_->cursorForPosition(shown.topLeft()).position()).value_or(0);
    const auto last = problems_.cueAt(view_->cursorForPosition(shown.bottomRight()).position()).value_or(-1);
    const auto& begins = problems_.timeLineBegins();
    QList<QTextEdit::ExtraSelection> marks;
    for (qsizetype cue = first; cue <= last && cue < qsizetype(begins.size()); ++cue) {
        const QTextBlock block = document->findBlock(int(begins[cue]));
        if (!problems_.problemsOf(cue).empty() && block.isValid())
            marks << TimeLineMark(block);
    }
    view_->setExtraSelections(marks);
}

QString DocumentProblems::tipAt(int position) const
{
    const auto cue = problems_.cueAt(position);
    if (!cue || problems_.problemsOf(*cue).empty())
        return {};
    QStringList lines{tr("第 %1 条字幕：").arg(*cue + 1)};
    for (const CueProblem& problem : problems_.problemsOf(*cue))
        lines << ProblemText(problem);
    return lines.join(u'\n');
}

bool DocumentProblems::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        markShownCues();
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tipAt(view_->cursorForPosition(help->pos()).position());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, view_->viewport());
    return true;
}
