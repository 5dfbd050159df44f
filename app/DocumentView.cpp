/*
 * Holds the caret, selection, marks, underlines and drag state of the view as character offsets
 * into a text owned elsewhere. Changes made here go to that text, whose edited signal leads back
 * to onEdited, where the offsets, the cached line layouts and the top of the screen are brought in
 * line with the new text. Layouts are cached by line number, so they are renumbered before rows
 * are measured again. Painting walks down from the top line and then drops layouts far from the
 * screen. setText and detach reset this state when the text is changed or destroyed.
 */
#include "app/DocumentView.h"
#include "app/DocumentViewAccessible.h"
#include "app/DocumentViewAnnouncer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QtMath>
#include <cstdlib>

namespace {

using EditKind = DocumentText::EditKind;

// Where a position goes when `removed` characters at `position` give way to
// `added` ones, as with a QTextCursor.
qsizetype FollowEdit(qsizetype at, qsizetype position, qsizetype removed, qsizetype added)
{
    // With 4 characters at 10 replaced by 2, position 9 stays, 14 becomes 12, 20 becomes 18, and
    // 10 to 13 land on 12, the end of the new text. With nothing removed, a position right at the
    // insertion moves behind it. The mapping keeps order, so a sorted list of positions stays
    // sorted.
    if (at < position)
        return at;
    if (at >= position + removed)
        return at + added - removed;
    return position + added;
}

} // namespace


DocumentView::DocumentView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , announcer_(new DocumentViewAnnouncer(this))
{
    DocumentViewAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
}

void DocumentView::setText(DocumentText* text)
{
    // Done before the new connections, so setting the same text twice does not make onEdited run
    // twice for one edit.
    if (text_)
        disconnect(text_, nullptr, this, nullptr);
    detach();
    text_ = text;
    announcer_->follow(text);
    if (text_) {
        // Must come after detach(), which zeroes the count; onEdited takes the difference from
        // this value as the number of lines an edit added.
        lineCount_ = text_->lineCount();
        connect(text_, &DocumentText::edited, this, &DocumentView::onEdited);
        connect(text_, &DocumentText::restored, this, &DocumentView::onRestored);
        // The QPointer is already null when destroyed is emitted, so the view is by then one
        // without a text and only its own state is left to clear.
        connect(text_, &QObject::destroyed, this, [this] {
            detach();
            emit caretMoved();
        });
    }
    updateScrollRange();
    emit caretMoved();
}

DocumentText* DocumentView::text() const
{
    return text_.data();
}

// Offsets, layouts and rows mean nothing in another text, so they all go back to the start. A
// running drag is ended too, or its timer would go on scrolling.
void DocumentView::detach()
{
    layouts_.clear();
    preedit_.reset();
    markedPositions_.clear();
    misspelt_.clear();
    lineCount_ = 0;
    caret_ = anchor_ = 0;
    columnX_.reset();
    top_ = maxTop_ = {};
    dragging_ = false;
    pressedInSelection_.reset();
    draggedFrom_.reset();
    dropPosition_.reset();
    dragScrollTimer_.stop();
    syncScrollBar();
    viewport()->update();
    updateMicroFocus();
}

QString DocumentView::selectedText() const
{
    if (!text_)
        return {};
    QString selected = text_->text().sliced(selectionStart(), selectionEnd() - selectionStart());
    // One character replaces one, so the result is as long as the selection.
    selected.replace(DocumentText::Separator, u'\n');
    return selected;
}

void DocumentView::setCaret(qsizetype position)
{
    setSelection(position, position);
}

void DocumentView::setSelection(qsizetype anchor, qsizetype position)
{
    // The next Up or Down must begin from the new caret's x, not from that of an earlier run.
    columnX_.reset();
    moveCaret(clamped(anchor), clamped(position));
    ensureCaretVisible();
}

qsizetype DocumentView::clamped(qsizetype position) const
{
    return std::clamp<qsizetype>(position, 0, text_ ? text_->size() : 0);
}

// Edits

void DocumentView::onEdited(qsizetype position, qsizetype removed, qsizetype added)
{
    const qsizetype lineShift = text_->lineCount() - lineCount_;
    lineCount_ = text_->lineCount();
    const qsizetype firstLine = text_->lineAt(position);
    const qsizetype lastNewLine = text_->lineAt(position + added);
    const qsizetype lastOldLine = lastNewLine - lineShift;

    // Measured while the line's layout from before the edit is still cached; shiftLayouts drops it
    // below. A line that was not laid out has no old height to compare.
    std::optional<qreal> oldHeight;
    if (lineShift == 0 && layouts_.contains(firstLine))
        oldHeight = lineHeight(firstLine);
    // Worked out before followEdit moves the top.
    const bool aboveTop = lastOldLine < top_.line;

    const qsizetype oldCaret = caret_;
    const qsizetype oldAnchor = anchor_;
    caret_ = FollowEdit(caret_, position, removed, added);
    anchor_ = FollowEdit(anchor_, position, removed, added);
    if (preedit_)
        preedit_->position = FollowEdit(preedit_->position, position, removed, added);
    for (qsizetype& marked : markedPositions_)
        marked = FollowEdit(marked, position, removed, added);
    // A word replaced as a whole collapses: 10 to 14 replaced by 3 characters puts both ends at
    // 13, and misspeltIn skips the empty span. Typing at a word's end makes the span grow with it.
    for (TextSpan& word : misspelt_)
        word = TextSpan::of(FollowEdit(word.begin, position, removed, added),
                            FollowEdit(word.end, position, removed, added));
    // Text put in at the dragged text's end is not part of it.
    if (draggedFrom_)
        draggedFrom_ = std::pair(FollowEdit(draggedFrom_->first, position, removed, added),
                                 draggedFrom_->second <= position
                                     ? draggedFrom_->second
                                     : FollowEdit(draggedFrom_->second, position, removed, added));
    if (dropPosition_)
        dropPosition_ = FollowEdit(*dropPosition_, position, removed, added);
    columnX_.reset();

    // Has to run before followEdit, which counts rows by new line numbers and would otherwise meet
    // layouts of other lines.
    shiftLayouts(firstLine, lastOldLine, lineShift);
    const bool topMoved = followEdit(firstLine, lastOldLine, lineShift);
    // An edit wholly above the top that leaves the same rows showing changes nothing on screen, so
    // it asks for no repaint.
    if (topMoved)
        viewport()->update();
    else if (!aboveTop)
        repaintEdit(firstLine, lastNewLine, lineShift, oldHeight);

    if (caret_ != oldCaret || anchor_ != oldAnchor) {
        updateMicroFocus();
        emit caretMoved();
    }
}

// Layouts of the lines an edit replaced are dropped; those after it are
// kept, under their new line numbers.
void DocumentView::shiftLayouts(qsizetype firstLine, qsizetype lastOldLine, qsizetype lineShift)
{
    layouts_.erase(layouts_.lower_bound(firstLine), layouts_.upper_bound(lastOldLine));
    if (lineShift == 0)
        return;
    std::vector<decltype(layouts_)::node_type> later;
    for (auto at = layouts_.upper_bound(lastOldLine); at != layouts_.end();)
        later.push_back(layouts_.extract(at++));
    for (auto& node : later) {
        node.key() += lineShift;
        layouts_.insert(std::move(node));
    }
}

// The lines on screen stay on screen when lines before them change; the
// scroll range is measured again only when the last screenful changed.
// Returns whether the top of the screen shows other text than before.
bool DocumentView::followEdit(qsizetype firstLine, qsizetype lastOldLine, qsizetype lineShift)
{
    const Row before = top_;
    const bool aboveTop = lastOldLine < top_.line;
    // Three cases: an edit wholly above shifts the top's line number, one that starts above and
    // reaches the top line puts the top at the start of a row 0, and one from the top line on
    // leaves the line alone.
    if (aboveTop)
        top_.line += lineShift;
    else if (firstLine < top_.line)
        top_ = {std::min(top_.line, text_->lineCount() - 1), 0};
    // The top line may wrap into fewer rows after the edit.
    top_.row = std::min(top_.row, rowCount(top_.line) - 1);
    const Row followed = top_;
    // When the edit ends before the last screenful, that screenful keeps its height, and its top
    // only needs a new line number.
    if (lastOldLine < maxTop_.line) {
        maxTop_.line += lineShift;
        top_ = std::min(top_, maxTop_);
        syncScrollBar();
    } else {
        updateScrollRange();
    }
    const bool sameLine = followed.line == before.line + (aboveTop ? lineShift : 0);
    return !sameLine || followed.row != before.row || top_ != followed;
}

void DocumentView::repaintEdit(qsizetype firstLine, qsizetype lastNewLine, qsizetype lineShift,
                               std::optional<qreal> oldHeight)
{
    if (firstLine > lastShownLine())
        return;
    // Only when one line changed and kept its height do the lines below stay in place; then its
    // own strip is enough. The strip is rounded outwards, as tops and heights can be fractions of
    // a pixel.
    if (lineShift == 0 && firstLine == lastNewLine && oldHeight && *oldHeight == lineHeight(firstLine)) {
        const qreal top = lineTopY(firstLine);
        viewport()->update(QRect(0, qFloor(top), viewport()->width(), qCeil(*oldHeight) + 1));
        return;
    }
    viewport()->update();
}

void DocumentView::onRestored(qsizetype caret, qsizetype anchor)
{
    // The signal gives the caret first, while moveCaret takes the anchor first.
    columnX_.reset();
    moveCaret(clamped(anchor), clamped(caret));
    ensureCaretVisible();
}

void DocumentView::replaceSelection(const QString& text, DocumentText::EditKind kind)
{
    if (!text_)
        return;
    // Kept from before the replacement, because onEdited moves both ends of the selection.
    const qsizetype start = selectionStart();
    text_->replace(start, selectionEnd() - start, text, kind, {}, true);
    moveCaret(start + text.size(), start + text.size());
    restartBlink();
    ensureCaretVisible();
}

void DocumentView::removeTo(qsizetype position)
{
    // A selection takes precedence, whatever position was asked for. Without one, the characters
    // between caret and position go, on either side: caret 8 and position 5 remove 5 to 8 and
    // leave the caret at 5.
    if (hasSelection()) {
        replaceSelection({}, EditKind::Deleting);
        return;
    }
    if (position == caret_)
        return;
    const qsizetype from = std::min(position, caret_);
    text_->replace(from, std::abs(position - caret_), {}, EditKind::Deleting);
    moveCaret(from, from);
    restartBlink();
    ensureCaretVisible();
}

void DocumentView::setMisspelt(std::vector<TextSpan> words)
{
    // An unchanged list asks for no repaint, so setting the same words again around a paint does
    // not cause another.
    if (words == misspelt_)
        return;
    misspelt_ = std::move(words);
    viewport()->update();
}

// Painting, focus, blinking

void DocumentView::paintEvent(QPaintEvent* event)
{
    if (!text_)
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    qsizetype line = top_.line;
    // Scrolled into a wrapped line, the rows above the top one stay out of the margin.
    const QRectF shownRows(0, top_.row > 0 ? DocumentMargin : 0, viewport()->width(), viewport()->height());
    painter.setClipRect(shownRows);
    // The height of a line outside the area to repaint is still added, since the lines after it
    // depend on it.
    for (qreal y = lineTopY(line); line < text_->lineCount() && y < viewport()->height(); ++line) {
        const qreal height = lineHeight(line);
        const QRectF bounds(0, y, viewport()->width(), height);
        if (bounds.intersects(area))
            paintLine(painter, line, bounds, area);
        y += height;
        // Only the first line can begin above the viewport, so the clip for the margin is lifted
        // after it.
        painter.setClipping(false);
    }
    const qsizetype shown = line - top_.line;
    pruneLayouts(top_.line - shown, line + shown);
}

void DocumentView::paintLine(QPainter& painter, qsizetype line, const QRectF& bounds, const QRect& area) const
{
    if (isMarked(line))
        painter.fillRect(bounds, markColor_);
    const qsizetype start = text_->lineStart(line);
    const qsizetype from = std::max(selectionStart(), start);
    // The extra one counts the line break as selected, so an empty line at 20 inside a selection
    // of 15 to 30 still gives the range 20 to 21.
    const qsizetype to = std::min(selectionEnd(), text_->lineEnd(line) + 1);
    QList<QTextLayout::FormatRange> selections = misspeltIn(line);
    if (from < to) {
        QTextLayout::FormatRange selection;
        selection.start = toLayout(line, from - start);
        selection.length = toLayout(line, to - start) - selection.start;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    const QPointF origin(DocumentMargin, bounds.top());
    const QTextLayout& layout = layoutOf(line);
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin, selections, area);
    if (caretShown() && text_->lineAt(caret_) == line)
        layout.drawCursor(&painter, origin, toLayout(line, caret_ - start), 1);
    // Drawn without asking caretShown, so the drop place shows whether or not the view has focus.
    if (dropPosition_ && text_->lineAt(*dropPosition_) == line)
        layout.drawCursor(&painter, origin, toLayout(line, *dropPosition_ - start), 1);
}

QList<QTextLayout::FormatRange> DocumentView::misspeltIn(qsizetype line) const
{
    const qsizetype start = text_->lineStart(line);
    const qsizetype end = text_->lineEnd(line);
    // The search relies on the words being in ascending order. For a line from 100 to 140, a word
    // ending at 100 is passed over, and one from 138 to 145 is cut to 38 to 40 within the line.
    auto word = std::lower_bound(misspelt_.begin(), misspelt_.end(), start,
                                 [](const TextSpan& span, qsizetype at) { return span.end <= at; });
    QList<QTextLayout::FormatRange> underlines;
    for (; word != misspelt_.end() && word->begin < end; ++word) {
        if (word->size() <= 0)
            continue;
        QTextLayout::FormatRange underline;
        underline.start = toLayout(line, std::max<qsizetype>(word->begin, start) - start);
        underline.length = toLayout(line, std::min<qsizetype>(word->end, end) - start) - underline.start;
        underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        underline.format.setUnderlineColor(Qt::red);
        underlines.append(underline);
    }
    return underlines;
}

bool DocumentView::caretShown() const
{
    return text_ && hasFocus() && !readOnly_ && blinkOn_ && (!preedit_ || preedit_->cursorVisible);
}

void DocumentView::restartBlink()
{
    // Starts with the caret visible, so it can be seen right after an edit. The flash time covers
    // on and off together, hence half of it per step; with a time of 0 the timer stays off and the
    // caret is steady.
    blinkOn_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && !readOnly_ && flashTime > 0)
        blinkTimer_.start(flashTime / 2, this);
    else
        blinkTimer_.stop();
}

void DocumentView::updateCaret()
{
    if (text_)
        viewport()->update(caretRect(caret_).adjusted(-2, 0, 2, 0));
}

void DocumentView::focusInEvent(QFocusEvent* event)
{
    restartBlink();
    updateCaret();
    QAbstractScrollArea::focusInEvent(event);
}

void DocumentView::focusOutEvent(QFocusEvent* event)
{
    // A press on the selection must not turn into a drag after focus has gone.
    pressedInSelection_.reset();
    blinkTimer_.stop();
    updateCaret();
    QAbstractScrollArea::focusOutEvent(event);
}

void DocumentView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blinkTimer_.timerId()) {
        blinkOn_ = !blinkOn_;
        updateCaret();
    } else if (event->timerId() == dragScrollTimer_.timerId()) {
        // While the mouse is held outside the viewport no move events need arrive, so each tick
        // scrolls one row and applies the same point again to take in the row that came into view.
        scrollByRows(dragPoint_.y() < 0 ? -1 : 1);
        dragTo(dragPoint_);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void DocumentView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    viewport()->update();
}

void DocumentView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Cached layouts were shaped with the old font, and the remembered x was measured in it;
        // both must go before the scroll range is measured.
        layouts_.clear();
        columnX_.reset();
        updateScrollRange();
        viewport()->update();
    }
}
