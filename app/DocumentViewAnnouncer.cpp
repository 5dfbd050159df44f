/*
 * Gathers the edits of one change to the text into a single accessibility event, and tells of the
 * caret and selection after it. Before an edit the text that is about to go is saved, after it the
 * touched stretch is resized, and when the change ends old and new text are compared and sent.
 * That order matters, because the old text can be read only before the edit. While change_ is set,
 * caret moves are held back.
 */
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
    // Drops every connection from the old text to this object, the lambda's too. text_ reads as
    // null if that text is already gone.
    if (text_)
        disconnect(text_, nullptr, this, nullptr);
    text_ = text;
    // A change half gathered holds positions in the old text.
    change_.reset();
    if (!text)
        return;
    connect(text, &DocumentText::aboutToEdit, this, &DocumentViewAnnouncer::keepRemoved);
    connect(text, &DocumentText::edited, this,
            [this](qsizetype, qsizetype removed, qsizetype added) { noteEdit(removed, added); });
    connect(text, &DocumentText::changed, this, &DocumentViewAnnouncer::announceChange);
}

bool DocumentViewAnnouncer::heard() const
{
    return QAccessible::isActive() && view_->isVisible();
}

// Outside the stretch touched so far the text is still as it was, so what
// the change replaces is that stretch's old text with what lies between it
// and this edit.
void DocumentViewAnnouncer::keepRemoved(qsizetype position, qsizetype removed)
{
    // An edit that goes unrecorded would leave the stretch wrong, so what was gathered goes too.
    if (!heard()) {
        change_.reset();
        return;
    }
    const QStringView now(text_->text());
    if (!change_) {
        // Removing 3 at 10 and adding 5 starts as 10 to 13; noteEdit then makes it 10 to 15.
        change_ = Change{position, position + removed, {now.sliced(position, removed).toString()}};
        return;
    }
    if (position < change_->from) {
        change_->before.push_front(now.sliced(position, change_->from - position).toString());
        change_->from = position;
    }
    // With 10 to 15 touched, removing 2 at 18 appends the old text of 15 to 20, the untouched gap
    // included.
    if (position + removed > change_->to) {
        change_->before.push_back(now.sliced(change_->to, position + removed - change_->to).toString());
        change_->to = position + removed;
    }
}

void DocumentViewAnnouncer::noteEdit(qsizetype removed, qsizetype added)
{
    if (!change_)
        return;
    change_->to += added - removed;
    // Clearing the text is edited but no change: it is told once the event loop comes round.
    if (!std::exchange(announceQueued_, true))
        QMetaObject::invokeMethod(this, [this] { announceQueued_ = false; announceChange(); }, Qt::QueuedConnection);
}

void DocumentViewAnnouncer::announceChange()
{
    if (!change_)
        return;
    // Emptied before the events go out, so the queued call or a later signal finds nothing to tell
    // twice.
    const Change change = std::move(*change_);
    change_.reset();
    qsizetype length = 0;
    for (const QString& piece : change.before)
        length += piece.size();
    QString before;
    before.reserve(length);
    for (const QString& piece : change.before)
        before += piece;
    const QString removed = DocumentText::withLineBreaks(before);
    const QString inserted =
        DocumentText::withLineBreaks(QStringView(text_->text()).sliced(change.from, change.to - change.from));
    const int position = int(change.from);
    // Text put in and taken out again within one change leaves both sides empty, and only the
    // caret is told.
    if (removed.isEmpty() && !inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(view_, position, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty() && !removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(view_, position, removed);
        QAccessible::updateAccessibility(&event);
    } else if (!removed.isEmpty()) {
        QAccessibleTextUpdateEvent event(view_, position, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
    tellCaret();
}

// A caret that moved with a change is told after it.
void DocumentViewAnnouncer::announceCaret()
{
    if (!change_)
        tellCaret();
}

void DocumentViewAnnouncer::tellCaret()
{
    // Kept up to date even when nobody listens, so the next event compares with the latest
    // position.
    const qsizetype oldCaret = std::exchange(caret_, view_->caretPosition());
    const qsizetype oldAnchor = std::exchange(anchor_, view_->anchorPosition());
    if (!heard())
        return;
    // An empty selection stays unchanged wherever the caret goes.
    const bool hadSelection = oldAnchor != oldCaret;
    // Collapsing a selection from 3 to 7 onto 7 moves only the anchor: a selection event goes out,
    // but no cursor event.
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
