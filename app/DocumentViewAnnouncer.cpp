#include "app/DocumentViewAnnouncer.h"
#include "app/DocumentView.h"

#include <QAccessible>
#include <utility>

DocumentViewAnnouncer::DocumentViewAnnouncer(DocumentView* view)
    : QObject(view)
    , view_(view)
{
    connect(view, &DocumentView::caretMoved, this, &DocumentViewAnnouncer::announceCaret);
}

void DocumentViewAnnouncer::follow(DocumentText* text)
{
    if (text_)
        disconnect(text_, nullptr, this, nullptr);
    text_ = text;
    removed_.clear();
    if (!text)
        return;
    connect(text, &DocumentText::aboutToEdit, this, &DocumentViewAnnouncer::keepRemoved);
    connect(text, &DocumentText::edited, this, &DocumentViewAnnouncer::announceEdit);
}

bool DocumentViewAnnouncer::heard() const
{
    return QAccessible::isActive() && view_->isVisible();
}

void DocumentViewAnnouncer::keepRemoved(qsizetype position, qsizetype removed)
{
    removed_ = heard() ? DocumentText::withLineBreaks(QStringView(text_->text()).sliced(position, removed)) : QString();
}

void DocumentViewAnnouncer::announceEdit(qsizetype position, qsizetype removed, qsizetype added)
{
    const QString gone = std::exchange(removed_, {});
    if (!heard() || gone.size() != removed)
        return;
    const QString inserted = DocumentText::withLineBreaks(QStringView(text_->text()).sliced(position, added));
    if (gone.isEmpty()) {
        QAccessibleTextInsertEvent event(view_, int(position), inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(view_, int(position), gone);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(view_, int(position), gone, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void DocumentViewAnnouncer::announceCaret()
{
    const qsizetype oldCaret = std::exchange(caret_, view_->caretPosition());
    const qsizetype oldAnchor = std::exchange(anchor_, view_->anchorPosition());
    if (!heard())
        return;
    // An empty selection stays unchanged wherever the caret goes.
    const bool hadSelection = oldAnchor != oldCaret;
    if ((hadSelection || view_->hasSelection()) && (oldAnchor != anchor_ || oldCaret != caret_)) {
        QAccessibleTextSelectionEvent event(view_, int(view_->selectionStart()), int(view_->selectionEnd()));
        event.setCursorPosition(int(caret_));
        QAccessible::updateAccessibility(&event);
    }
    if (caret_ != oldCaret) {
        QAccessibleTextCursorEvent event(view_, int(caret_));
        QAccessible::updateAccessibility(&event);
    }
}
