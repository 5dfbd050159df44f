#include "app/DocumentView.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

// Dragging the selection moves it (or copies it, with Ctrl), within the
// document or to another program; text dropped from elsewhere goes in where
// it is dropped. A move within the document is one change and one undo step.

bool DocumentView::holdsDrag(qsizetype position) const
{
    return hasSelection() && position >= selectionStart() && position < selectionEnd();
}

void DocumentView::startTextDrag()
{
    pressedInSelection_.reset();
    dragging_ = false;
    auto* mime = new QMimeData;
    mime->setText(selectedText());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    draggedFrom_ = {selectionStart(), selectionEnd()};
    movedWithin_ = false;
    const Qt::DropActions allowed = readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    // The drag runs an event loop of its own, which may close the window.
    const QPointer<DocumentView> alive(this);
    const Qt::DropAction done = drag->exec(allowed, readOnly_ ? Qt::CopyAction : Qt::MoveAction);
    if (!alive || !draggedFrom_)
        return;
    const auto [from, to] = *std::exchange(draggedFrom_, std::nullopt);
    // Moved to another program: it has the text now.
    if (done == Qt::MoveAction && !movedWithin_ && text_ && !readOnly_ && from < to) {
        text_->replace(from, to - from, {}, DocumentText::EditKind::Other);
        moveCaret(from, from);
    }
}

// A file dropped from a file manager also carries its path as text; it goes on
// to the window, which opens it.
bool DocumentView::acceptsDrop(const QDropEvent& event) const
{
    const QMimeData& mime = *event.mimeData();
    const bool file = mime.hasUrls() && !mime.urls().isEmpty() && mime.urls().first().isLocalFile();
    return text_ && !readOnly_ && mime.hasText() && !file;
}

void DocumentView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsDrop(*event))
        return event->ignore();
    event->acceptProposedAction();
}

void DocumentView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsDrop(*event))
        return event->ignore();
    const qsizetype at = positionAt(event->position().toPoint());
    // Onto the dragged text itself, a move would change nothing.
    if (event->source() == this && draggedFrom_ && at > draggedFrom_->first && at < draggedFrom_->second) {
        dropPosition_.reset();
        event->ignore();
    } else {
        dropPosition_ = at;
        event->acceptProposedAction();
    }
    viewport()->update();
}

void DocumentView::dragLeaveEvent(QDragLeaveEvent*)
{
    dropPosition_.reset();
    viewport()->update();
}

void DocumentView::dropEvent(QDropEvent* event)
{
    dropPosition_.reset();
    viewport()->update();
    if (!acceptsDrop(*event))
        return event->ignore();
    qsizetype at = positionAt(event->position().toPoint());
    const bool moveWithin = event->source() == this && draggedFrom_ && event->dropAction() == Qt::MoveAction;
    text_->beginGroup();
    if (moveWithin) {
        const auto [from, to] = *draggedFrom_;
        text_->replace(from, to - from, {}, DocumentText::EditKind::Other);
        if (at > from)
            at = std::max(from, at - (to - from));
        movedWithin_ = true;
    }
    moveCaret(at, at);
    insertText(event->mimeData()->text());
    text_->endGroup();
    moveCaret(at, caret_);
    setFocus(Qt::MouseFocusReason);
    event->acceptProposedAction();
}
