#include "app/DocumentView.h"

#include "document/LongLines.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QtMath>
#include <cstdlib>

namespace {

using EditKind = DocumentText::EditKind;

constexpr int DragScrollInterval = 50;

// Where a position goes when `removed` characters at `position` give way to
// `added` ones, as with a QTextCursor.
qsizetype FollowEdit(qsizetype at, qsizetype position, qsizetype removed, qsizetype added)
{
    if (at < position)
        return at;
    if (at >= position + removed)
        return at + added - removed;
    return position + added;
}

QString WithSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(DocumentText::Separator));
    text.replace(u'\n', DocumentText::Separator);
    text.replace(u'\r', DocumentText::Separator);
    return text;
}

bool IsFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

// Emoji and the rarer Chinese characters come as surrogate pairs; joiners
// are format characters, not control ones.
bool IsTypeable(const QString& typed)
{
    const char32_t first = typed.toUcs4().value(0);
    return first == u'\t' || QChar::isPrint(first) || QChar::category(first) == QChar::Other_Format;
}

} // namespace

DocumentView::DocumentView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
}

void DocumentView::setText(DocumentText* text)
{
    if (text_)
        disconnect(text_, nullptr, this, nullptr);
    detach();
    text_ = text;
    if (text_) {
        lineCount_ = text_->lineCount();
        connect(text_, &DocumentText::edited, this, &DocumentView::onEdited);
        connect(text_, &DocumentText::restored, this, &DocumentView::onRestored);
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

void DocumentView::detach()
{
    layouts_.clear();
    preedit_.reset();
    markedPositions_.clear();
    lineCount_ = 0;
    caret_ = anchor_ = 0;
    columnX_.reset();
    top_ = maxTop_ = {};
    dragging_ = false;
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
    selected.replace(DocumentText::Separator, u'\n');
    return selected;
}

void DocumentView::setCaret(qsizetype position)
{
    setSelection(position, position);
}

void DocumentView::setSelection(qsizetype anchor, qsizetype position)
{
    columnX_.reset();
    moveCaret(clamped(anchor), clamped(position));
    ensureCaretVisible();
}

void DocumentView::insertText(const QString& text)
{
    replaceSelection(WithSeparators(text), EditKind::Other);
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

    std::optional<qreal> oldHeight;
    if (lineShift == 0 && layouts_.contains(firstLine))
        oldHeight = lineHeight(firstLine);
    const bool aboveTop = lastOldLine < top_.line;

    const qsizetype oldCaret = caret_;
    const qsizetype oldAnchor = anchor_;
    caret_ = FollowEdit(caret_, position, removed, added);
    anchor_ = FollowEdit(anchor_, position, removed, added);
    if (preedit_)
        preedit_->position = FollowEdit(preedit_->position, position, removed, added);
    for (qsizetype& marked : markedPositions_)
        marked = FollowEdit(marked, position, removed, added);
    columnX_.reset();

    shiftLayouts(firstLine, lastOldLine, lineShift);
    const bool topMoved = followEdit(firstLine, lastOldLine, lineShift);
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
    if (aboveTop)
        top_.line += lineShift;
    else if (firstLine < top_.line)
        top_ = {std::min(top_.line, text_->lineCount() - 1), 0};
    top_.row = std::min(top_.row, rowCount(top_.line) - 1);
    const Row followed = top_;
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
    if (lineShift == 0 && firstLine == lastNewLine && oldHeight && *oldHeight == lineHeight(firstLine)) {
        const qreal top = lineTopY(firstLine);
        viewport()->update(QRect(0, qFloor(top), viewport()->width(), qCeil(*oldHeight) + 1));
        return;
    }
    viewport()->update();
}

void DocumentView::onRestored(qsizetype caret)
{
    columnX_.reset();
    moveCaret(clamped(caret), clamped(caret));
    ensureCaretVisible();
}

void DocumentView::replaceSelection(const QString& text, DocumentText::EditKind kind)
{
    if (!text_)
        return;
    const qsizetype start = selectionStart();
    text_->replace(start, selectionEnd() - start, text, kind);
    moveCaret(start + text.size(), start + text.size());
    restartBlink();
    ensureCaretVisible();
}

void DocumentView::removeTo(qsizetype position)
{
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

// Layouts

qreal DocumentView::textWidth() const
{
    return std::max(1, viewport()->width() - 2 * DocumentMargin);
}

qreal DocumentView::guessedRowHeight() const
{
    return QFontMetricsF(font(), viewport()).lineSpacing();
}

QTextLayout& DocumentView::layoutOf(qsizetype line) const
{
    if (layoutWidth_ != textWidth()) {
        layouts_.clear();
        layoutWidth_ = textWidth();
    }
    std::unique_ptr<QTextLayout>& layout = layouts_[line];
    if (!layout)
        layout = makeLayout(line);
    return *layout;
}

std::unique_ptr<QTextLayout> DocumentView::makeLayout(qsizetype line) const
{
    const QStringView content = text_->line(line);
    auto layout = std::make_unique<QTextLayout>(content.toString(), font(), viewport());
    QTextOption option;
    // Looking for word boundaries in a very long line takes minutes.
    option.setWrapMode(content.size() > LongLineLength ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (holdsPreedit(line)) {
        const int at = int(preedit_->position - text_->lineStart(line));
        layout->setPreeditArea(at, preedit_->text);
        QList<QTextLayout::FormatRange> formats = preedit_->formats;
        for (QTextLayout::FormatRange& format : formats)
            format.start += at;
        layout->setFormats(formats);
    }
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(textWidth());
        row.setPosition({0, y});
        y += row.height();
    }
    layout->endLayout();
    return layout;
}

// Keeps the layouts of the lines around the shown ones and of the caret's line.
void DocumentView::pruneLayouts(qsizetype firstKept, qsizetype lastKept) const
{
    const qsizetype caretLine = text_->lineAt(caret_);
    for (auto at = layouts_.begin(); at != layouts_.end();) {
        const bool kept = (at->first >= firstKept && at->first <= lastKept) || at->first == caretLine;
        at = kept ? std::next(at) : layouts_.erase(at);
    }
}

qreal DocumentView::lineHeight(qsizetype line) const
{
    const QTextLayout& layout = layoutOf(line);
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

int DocumentView::rowCount(qsizetype line) const
{
    return layoutOf(line).lineCount();
}

// A line laid out again (new width, text being composed) may have fewer
// rows than a row kept from before says: its last one stands in.
QTextLine DocumentView::textLine(Row row) const
{
    const QTextLayout& layout = layoutOf(row.line);
    return layout.lineAt(std::clamp(row.row, 0, layout.lineCount() - 1));
}

qreal DocumentView::rowHeight(Row row) const
{
    return textLine(row).height();
}

std::optional<DocumentView::Row> DocumentView::previousRow(Row row) const
{
    if (row.row > 0)
        return Row{row.line, row.row - 1};
    if (row.line > 0)
        return Row{row.line - 1, rowCount(row.line - 1) - 1};
    return {};
}

std::optional<DocumentView::Row> DocumentView::nextRow(Row row) const
{
    if (row.row + 1 < rowCount(row.line))
        return Row{row.line, row.row + 1};
    if (row.line + 1 < text_->lineCount())
        return Row{row.line + 1, 0};
    return {};
}

DocumentView::Row DocumentView::lastRow() const
{
    const qsizetype line = text_->lineCount() - 1;
    return {line, rowCount(line) - 1};
}

DocumentView::Row DocumentView::rowOf(qsizetype position) const
{
    const qsizetype line = text_->lineAt(position);
    const QTextLine row = layoutOf(line).lineForTextPosition(toLayout(line, position - text_->lineStart(line)));
    return {line, row.isValid() ? row.lineNumber() : 0};
}

// Lines more than two screens away are not laid out to be measured: they
// are taken for one row each.
qreal DocumentView::lineTopY(qsizetype line) const
{
    const qreal reach = 2.0 * viewport()->height() + guessedRowHeight();
    qreal y = DocumentMargin - textLine(top_).y();
    for (qsizetype at = top_.line; at < line; ++at) {
        if (y > reach)
            return y + qreal(line - at) * guessedRowHeight();
        y += lineHeight(at);
    }
    for (qsizetype at = top_.line; at > line; --at) {
        if (y < -reach)
            return y - qreal(at - line) * guessedRowHeight();
        y -= lineHeight(at - 1);
    }
    return y;
}

qreal DocumentView::rowTopY(Row row) const
{
    return lineTopY(row.line) + textLine(row).y();
}

DocumentView::Row DocumentView::rowAtY(qreal y) const
{
    qsizetype line = top_.line;
    qreal top = lineTopY(line);
    while (y < top && line > 0)
        top -= lineHeight(--line);
    while (line + 1 < text_->lineCount() && y >= top + lineHeight(line))
        top += lineHeight(line++);
    const QTextLayout& layout = layoutOf(line);
    for (int row = 0; row + 1 < layout.lineCount(); ++row) {
        const QTextLine textRow = layout.lineAt(row);
        if (y < top + textRow.y() + textRow.height())
            return {line, row};
    }
    return {line, layout.lineCount() - 1};
}

qsizetype DocumentView::positionInRow(Row row, qreal x) const
{
    return text_->lineStart(row.line) + fromLayout(row.line, textLine(row).xToCursor(x));
}

qsizetype DocumentView::rowStart(Row row) const
{
    return text_->lineStart(row.line) + fromLayout(row.line, textLine(row).textStart());
}

// Past the last character of the row, or before the space the row broke at,
// as QTextCursor's EndOfLine goes.
qsizetype DocumentView::rowEnd(Row row, bool beforeBreak) const
{
    const QTextLine textRow = textLine(row);
    const qsizetype start = text_->lineStart(row.line);
    qsizetype end = start + fromLayout(row.line, textRow.textStart() + textRow.textLength());
    if (beforeBreak && row.row + 1 < rowCount(row.line) && end > rowStart(row) && text_->text().at(end - 1).isSpace())
        --end;
    return end;
}

qsizetype DocumentView::lastShownLine() const
{
    qsizetype line = top_.line;
    for (qreal y = lineTopY(line) + lineHeight(line); y < viewport()->height() && line + 1 < text_->lineCount();)
        y += lineHeight(++line);
    return line;
}

bool DocumentView::holdsPreedit(qsizetype line) const
{
    return preedit_ && text_->lineAt(preedit_->position) == line;
}

// A line's layout holds the text being composed, if any, after the caret;
// positions in it count that text, positions in the line do not.
int DocumentView::toLayout(qsizetype line, qsizetype inLine) const
{
    if (!holdsPreedit(line))
        return int(inLine);
    const qsizetype at = preedit_->position - text_->lineStart(line);
    if (inLine < at)
        return int(inLine);
    if (inLine == at)
        return int(at + preedit_->cursor);
    return int(inLine + preedit_->text.size());
}

qsizetype DocumentView::fromLayout(qsizetype line, int inLayout) const
{
    if (!holdsPreedit(line))
        return inLayout;
    const qsizetype at = preedit_->position - text_->lineStart(line);
    if (inLayout <= at)
        return inLayout;
    if (inLayout < at + preedit_->text.size())
        return at;
    return inLayout - preedit_->text.size();
}

// Geometry

QRect DocumentView::caretRect(qsizetype position) const
{
    if (!text_)
        return QRect(DocumentMargin, DocumentMargin, 1, qCeil(guessedRowHeight()));
    position = clamped(position);
    const Row row = rowOf(position);
    const QTextLine textRow = textLine(row);
    const qreal x = DocumentMargin + textRow.cursorToX(toLayout(row.line, position - text_->lineStart(row.line)));
    return QRect(qFloor(x), qFloor(rowTopY(row)), 1, qCeil(textRow.height()));
}

qsizetype DocumentView::positionAt(const QPoint& viewportPoint) const
{
    if (!text_)
        return 0;
    return positionInRow(rowAtY(viewportPoint.y()), viewportPoint.x() - DocumentMargin);
}

QString DocumentView::displayLineAt(qsizetype position) const
{
    if (!text_)
        return {};
    const Row row = rowOf(clamped(position));
    const qsizetype start = rowStart(row);
    return text_->text().sliced(start, rowEnd(row, false) - start);
}

qsizetype DocumentView::firstShownPosition() const
{
    return text_ ? rowStart(top_) : 0;
}

qsizetype DocumentView::lastShownPosition() const
{
    if (!text_)
        return 0;
    Row row = top_;
    qreal y = DocumentMargin;
    for (auto next = nextRow(row); next && y + rowHeight(row) < viewport()->height(); next = nextRow(row)) {
        y += rowHeight(row);
        row = *next;
    }
    return rowEnd(row, false);
}

// Scrolling

void DocumentView::setTop(Row top)
{
    top = std::clamp(top, Row{}, maxTop_);
    if (top == top_)
        return;
    top_ = top;
    syncScrollBar();
    viewport()->update();
    updateMicroFocus();
}

void DocumentView::scrollByRows(int rows)
{
    if (!text_)
        return;
    Row top = top_;
    for (int step = 0; step < std::abs(rows); ++step) {
        const std::optional<Row> next = rows > 0 ? nextRow(top) : previousRow(top);
        if (!next || *next > maxTop_)
            break;
        top = *next;
    }
    setTop(top);
}

// The highest row that shows `bottom` in full at the bottom of the viewport.
DocumentView::Row DocumentView::topForBottom(Row bottom) const
{
    const qreal available = viewport()->height() - 2 * DocumentMargin;
    qreal used = rowHeight(bottom);
    Row top = bottom;
    for (auto previous = previousRow(top); previous; previous = previousRow(top)) {
        used += rowHeight(*previous);
        if (used > available)
            break;
        top = *previous;
    }
    return top;
}

void DocumentView::updateScrollRange()
{
    maxTop_ = text_ ? topForBottom(lastRow()) : Row{};
    top_ = std::min(top_, maxTop_);
    if (text_)
        top_.row = std::min(top_.row, rowCount(top_.line) - 1);
    syncScrollBar();
}

void DocumentView::syncScrollBar()
{
    const QScopedValueRollback syncing(syncingScrollBar_, true);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, int(maxTop_.line));
    bar->setPageStep(pageRows());
    bar->setValue(int(top_.line));
}

void DocumentView::scrollContentsBy(int, int)
{
    if (syncingScrollBar_ || !text_)
        return;
    const qsizetype line = verticalScrollBar()->value();
    if (line != top_.line)
        setTop({line, 0});
}

int DocumentView::pageRows() const
{
    return std::max(1, int((viewport()->height() - 2 * DocumentMargin) / guessedRowHeight()));
}

void DocumentView::ensureCaretVisible()
{
    if (!text_)
        return;
    const Row caret = rowOf(caret_);
    if (caret < top_)
        setTop(caret);
    else if (rowTopY(caret) + rowHeight(caret) > viewport()->height() - DocumentMargin)
        setTop(topForBottom(caret));
}

void DocumentView::centerCaret()
{
    if (!text_)
        return;
    const Row caret = rowOf(caret_);
    const qreal above = (viewport()->height() - rowHeight(caret)) / 2 - DocumentMargin;
    Row top = caret;
    qreal used = 0;
    for (auto previous = previousRow(top); previous; previous = previousRow(top)) {
        used += rowHeight(*previous);
        if (used > above)
            break;
        top = *previous;
    }
    setTop(top);
}

// Caret and selection

void DocumentView::moveCaret(qsizetype anchor, qsizetype position)
{
    if (anchor == anchor_ && position == caret_)
        return;
    const bool selectionShown = hasSelection() || anchor != position;
    if (!selectionShown)
        updateCaret();
    anchor_ = anchor;
    caret_ = position;
    restartBlink();
    if (selectionShown)
        viewport()->update();
    else
        updateCaret();
    updateMicroFocus();
    emit caretMoved();
}

// A line's start and end step over its separator.
qsizetype DocumentView::stepped(qsizetype position, bool forward, QTextLayout::CursorMode mode) const
{
    const qsizetype line = text_->lineAt(position);
    const qsizetype start = text_->lineStart(line);
    if (forward && position == text_->lineEnd(line))
        return std::min(position + 1, text_->size());
    if (!forward && position == start)
        return std::max<qsizetype>(position - 1, 0);
    const QTextLayout& layout = layoutOf(line);
    const int at = toLayout(line, position - start);
    return start
           + fromLayout(line, forward ? layout.nextCursorPosition(at, mode) : layout.previousCursorPosition(at, mode));
}

qsizetype DocumentView::byRows(qsizetype position, int rows, std::optional<qreal>& columnX) const
{
    Row row = rowOf(position);
    if (!columnX)
        columnX = textLine(row).cursorToX(toLayout(row.line, position - text_->lineStart(row.line)));
    for (int step = 0; step < std::abs(rows); ++step) {
        const std::optional<Row> next = rows > 0 ? nextRow(row) : previousRow(row);
        if (!next)
            return rows > 0 ? text_->size() : 0;
        row = *next;
    }
    return positionInRow(row, *columnX);
}

// The word holding the character at `position`, as a double click in Qt's
// text fields takes it: everything between blanks and punctuation, so that
// a run of Chinese is one word; on a blank or a punctuation mark, that alone.
std::pair<qsizetype, qsizetype> DocumentView::wordAt(qsizetype position) const
{
    const qsizetype line = text_->lineAt(position);
    const qsizetype start = text_->lineStart(line);
    const QStringView content = text_->line(line);
    if (content.isEmpty())
        return {position, position};
    const auto separates = [](QChar c) { return c.isSpace() || c.isPunct() || c.isSymbol(); };
    const qsizetype at = std::min(position - start, content.size() - 1);
    if (separates(content[at])) {
        const qsizetype next = content[at].isHighSurrogate() && at + 1 < content.size() ? at + 2 : at + 1;
        return {start + at, start + next};
    }
    qsizetype from = at;
    while (from > 0 && !separates(content[from - 1]))
        --from;
    qsizetype to = at;
    while (to < content.size() && !separates(content[to]))
        ++to;
    return {start + from, start + to};
}

qsizetype DocumentView::movedPosition(Move move, std::optional<qreal>& columnX) const
{
    switch (move) {
    case Move::PreviousChar:
        return stepped(caret_, false, QTextLayout::SkipCharacters);
    case Move::NextChar:
        return stepped(caret_, true, QTextLayout::SkipCharacters);
    case Move::PreviousWord:
        return stepped(caret_, false, QTextLayout::SkipWords);
    case Move::NextWord:
        return stepped(caret_, true, QTextLayout::SkipWords);
    case Move::PreviousRow:
        return byRows(caret_, -1, columnX);
    case Move::NextRow:
        return byRows(caret_, 1, columnX);
    case Move::RowStart:
        return rowStart(rowOf(caret_));
    case Move::RowEnd:
        return rowEnd(rowOf(caret_), true);
    case Move::DocumentStart:
        return 0;
    case Move::DocumentEnd:
        return text_->size();
    case Move::PreviousPage:
        return byRows(caret_, -pageRows(), columnX);
    case Move::NextPage:
        return byRows(caret_, pageRows(), columnX);
    }
    return caret_;
}

void DocumentView::moveBy(Move move, bool extend)
{
    if (!text_)
        return;
    const bool keepsColumn =
        move == Move::PreviousRow || move == Move::NextRow || move == Move::PreviousPage || move == Move::NextPage;
    std::optional<qreal> columnX = keepsColumn ? columnX_ : std::nullopt;
    qsizetype target;
    if (!extend && hasSelection() && (move == Move::PreviousChar || move == Move::NextChar))
        target = move == Move::PreviousChar ? selectionStart() : selectionEnd();
    else
        target = movedPosition(move, columnX);
    if (move == Move::PreviousPage || move == Move::NextPage)
        scrollByRows(move == Move::NextPage ? pageRows() : -pageRows());
    moveCaret(extend ? anchor_ : target, target);
    columnX_ = columnX;
    ensureCaretVisible();
    if (extend)
        offerSelection();
}

void DocumentView::selectAll()
{
    if (!text_)
        return;
    columnX_.reset();
    moveCaret(0, text_->size());
    offerSelection();
}

void DocumentView::offerSelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void DocumentView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void DocumentView::cut()
{
    if (!hasSelection())
        return;
    copy();
    replaceSelection({}, EditKind::Other);
}

void DocumentView::paste()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty())
        insertText(pasted);
}

void DocumentView::undo()
{
    if (text_)
        text_->undo();
}

void DocumentView::redo()
{
    if (text_)
        text_->redo();
}

void DocumentView::setReadOnly(bool readOnly)
{
    // What is being composed goes in before the text locks.
    if (readOnly && !readOnly_ && preedit_)
        QGuiApplication::inputMethod()->commit();
    if (readOnly)
        setPreedit({});
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    restartBlink();
    updateCaret();
}

void DocumentView::setLineMarks(const std::vector<qsizetype>& positions, const QColor& color)
{
    markedPositions_ = positions;
    std::sort(markedPositions_.begin(), markedPositions_.end());
    markColor_ = color;
    viewport()->update();
}

bool DocumentView::isMarked(qsizetype line) const
{
    const auto marked = std::lower_bound(markedPositions_.begin(), markedPositions_.end(), text_->lineStart(line));
    return marked != markedPositions_.end() && *marked <= text_->lineEnd(line);
}

// Keys

std::optional<DocumentView::KeyCommand> DocumentView::commandFor(const QKeyEvent& event) const
{
    using Kind = KeyCommand::Kind;
    struct MoveKey {
        QKeySequence::StandardKey key;
        Move move;
        bool extend;
    };
    static constexpr MoveKey MoveKeys[] = {
        {QKeySequence::MoveToPreviousChar, Move::PreviousChar, false},
        {QKeySequence::MoveToNextChar, Move::NextChar, false},
        {QKeySequence::MoveToPreviousWord, Move::PreviousWord, false},
        {QKeySequence::MoveToNextWord, Move::NextWord, false},
        {QKeySequence::MoveToPreviousLine, Move::PreviousRow, false},
        {QKeySequence::MoveToNextLine, Move::NextRow, false},
        {QKeySequence::MoveToStartOfLine, Move::RowStart, false},
        {QKeySequence::MoveToEndOfLine, Move::RowEnd, false},
        {QKeySequence::MoveToStartOfDocument, Move::DocumentStart, false},
        {QKeySequence::MoveToEndOfDocument, Move::DocumentEnd, false},
        {QKeySequence::MoveToPreviousPage, Move::PreviousPage, false},
        {QKeySequence::MoveToNextPage, Move::NextPage, false},
        {QKeySequence::SelectPreviousChar, Move::PreviousChar, true},
        {QKeySequence::SelectNextChar, Move::NextChar, true},
        {QKeySequence::SelectPreviousWord, Move::PreviousWord, true},
        {QKeySequence::SelectNextWord, Move::NextWord, true},
        {QKeySequence::SelectPreviousLine, Move::PreviousRow, true},
        {QKeySequence::SelectNextLine, Move::NextRow, true},
        {QKeySequence::SelectStartOfLine, Move::RowStart, true},
        {QKeySequence::SelectEndOfLine, Move::RowEnd, true},
        {QKeySequence::SelectStartOfDocument, Move::DocumentStart, true},
        {QKeySequence::SelectEndOfDocument, Move::DocumentEnd, true},
        {QKeySequence::SelectPreviousPage, Move::PreviousPage, true},
        {QKeySequence::SelectNextPage, Move::NextPage, true},
    };

    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (modifiers & Qt::AltModifier || IsFunctionKey(event.key()))
        return {};
    const auto is = [&](Qt::KeyboardModifiers pressed, int key) { return modifiers == pressed && event.key() == key; };
    const auto command = [&]() -> std::optional<KeyCommand> {
        if (event.matches(QKeySequence::SelectAll))
            return KeyCommand{Kind::SelectAll};
        if (event.matches(QKeySequence::Copy) || is(Qt::ControlModifier, Qt::Key_Insert))
            return KeyCommand{Kind::Copy};
        if (event.matches(QKeySequence::Cut) || is(Qt::ShiftModifier, Qt::Key_Delete))
            return KeyCommand{Kind::Cut};
        if (event.matches(QKeySequence::Paste) || is(Qt::ShiftModifier, Qt::Key_Insert))
            return KeyCommand{Kind::Paste};
        if (event.matches(QKeySequence::Undo) || is(Qt::ControlModifier, Qt::Key_Z))
            return KeyCommand{Kind::Undo};
        if (event.matches(QKeySequence::Redo) || is(Qt::ControlModifier, Qt::Key_Y)
            || is(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
            return KeyCommand{Kind::Redo};
        if (event.matches(QKeySequence::DeleteStartOfWord))
            return KeyCommand{Kind::DeletePreviousWord};
        if (event.matches(QKeySequence::DeleteEndOfWord))
            return KeyCommand{Kind::DeleteNextWord};
        if (event.key() == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier))
            return KeyCommand{Kind::DeletePrevious};
        if (event.matches(QKeySequence::Delete))
            return KeyCommand{Kind::DeleteNext};
        if (event.matches(QKeySequence::InsertParagraphSeparator) || event.matches(QKeySequence::InsertLineSeparator))
            return KeyCommand{Kind::NewLine};
        for (const MoveKey& moveKey : MoveKeys)
            if (event.matches(moveKey.key))
                return KeyCommand{Kind::Move, moveKey.move, moveKey.extend};
        const QString typed = event.text();
        if (!typed.isEmpty() && !(modifiers & Qt::ControlModifier) && event.key() != Qt::Key_Backtab
            && IsTypeable(typed))
            return KeyCommand{Kind::Type, Move::NextChar, false, typed};
        return {};
    }();
    if (!command || (readOnly_ && command->edits()))
        return {};
    return command;
}

bool DocumentView::KeyCommand::edits() const
{
    return kind != Kind::Move && kind != Kind::SelectAll && kind != Kind::Copy;
}

void DocumentView::run(const KeyCommand& command)
{
    using Kind = KeyCommand::Kind;
    if (!text_)
        return;
    switch (command.kind) {
    case Kind::Move:
        moveBy(command.move, command.extend);
        break;
    case Kind::SelectAll:
        selectAll();
        break;
    case Kind::Copy:
        copy();
        break;
    case Kind::Cut:
        cut();
        break;
    case Kind::Paste:
        paste();
        break;
    case Kind::Undo:
        undo();
        break;
    case Kind::Redo:
        redo();
        break;
    case Kind::DeletePrevious:
        removeTo(stepped(caret_, false, QTextLayout::SkipCharacters));
        break;
    case Kind::DeleteNext:
        removeTo(stepped(caret_, true, QTextLayout::SkipCharacters));
        break;
    case Kind::DeletePreviousWord:
        removeTo(stepped(caret_, false, QTextLayout::SkipWords));
        break;
    case Kind::DeleteNextWord:
        removeTo(stepped(caret_, true, QTextLayout::SkipWords));
        break;
    case Kind::NewLine:
        replaceSelection(QString(DocumentText::Separator), EditKind::Typing);
        break;
    case Kind::Type:
        replaceSelection(command.text, EditKind::Typing);
        break;
    }
}

bool DocumentView::event(QEvent* event)
{
    // Window shortcuts must not take the keys the view handles.
    if (event->type() == QEvent::ShortcutOverride && commandFor(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void DocumentView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<KeyCommand> command = commandFor(*event);
    if (!command) {
        event->ignore();
        return;
    }
    run(*command);
    event->accept();
}

bool DocumentView::focusNextPrevChild(bool next)
{
    if (!readOnly_ && !tabChangesFocus_)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Input methods

void DocumentView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!text_ || readOnly_) {
        setPreedit({});
        event->ignore();
        return;
    }
    setPreedit({});
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart();
        qsizetype to = selectionEnd();
        if (event->replacementStart() != 0 || event->replacementLength() > 0) {
            const qsizetype line = text_->lineAt(caret_);
            from = std::clamp(caret_ + event->replacementStart(), text_->lineStart(line), text_->lineEnd(line));
            to = std::clamp(from + event->replacementLength(), from, text_->lineEnd(line));
        }
        const QString committed = WithSeparators(event->commitString());
        text_->replace(from, to - from, committed, EditKind::Typing);
        const qsizetype caret = from + committed.size();
        moveCaret(caret, caret);
    }
    Preedit preedit{caret_, event->preeditString(), int(event->preeditString().size()), true, {}};
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    preedit.formats.append({0, int(preedit.text.size()), underlined});
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preedit.cursor = std::clamp(attribute.start, 0, int(preedit.text.size()));
            preedit.cursorVisible = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                preedit.formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection) {
            const qsizetype start = text_->lineStart(text_->lineAt(caret_));
            moveCaret(clamped(start + attribute.start), clamped(start + attribute.start + attribute.length));
            preedit.position = caret_;
        }
    }
    if (!preedit.text.isEmpty())
        setPreedit(std::move(preedit));
    ensureCaretVisible();
    updateMicroFocus();
    event->accept();
}

void DocumentView::setPreedit(std::optional<Preedit> preedit)
{
    if (!preedit_ && !preedit)
        return;
    if (preedit_)
        layouts_.erase(text_->lineAt(preedit_->position));
    preedit_ = std::move(preedit);
    if (preedit_)
        layouts_.erase(text_->lineAt(preedit_->position));
    updateScrollRange();
    viewport()->update();
}

QVariant DocumentView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const qsizetype line = text_ ? text_->lineAt(caret_) : 0;
    const qsizetype start = text_ ? text_->lineStart(line) : 0;
    const qsizetype end = text_ ? text_->lineEnd(line) : 0;
    switch (query) {
    case Qt::ImEnabled:
        return text_ && !readOnly_;
    case Qt::ImCursorRectangle:
        return caretRect(caret_).translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(caret_ - start);
    case Qt::ImAnchorPosition:
        return int(std::clamp(anchor_, start, end) - start);
    case Qt::ImSurroundingText:
        return text_ ? text_->line(line).toString() : QString();
    case Qt::ImCurrentSelection:
        return selectedText();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// Mouse

void DocumentView::mousePressEvent(QMouseEvent* event)
{
    if (!text_ || event->button() != Qt::LeftButton)
        return;
    if (preedit_)
        QGuiApplication::inputMethod()->commit();
    const QPoint at = event->position().toPoint();
    const qsizetype position = positionAt(at);
    columnX_.reset();
    dragging_ = true;
    // A third click on the spot of a double click takes the whole line.
    if (lastDoubleClick_.isValid() && !lastDoubleClick_.hasExpired(QApplication::doubleClickInterval())
        && (at - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        lastDoubleClick_.invalidate();
        const qsizetype line = text_->lineAt(position);
        moveCaret(text_->lineStart(line), text_->lineEnd(line));
        return;
    }
    moveCaret(event->modifiers() & Qt::ShiftModifier ? anchor_ : position, position);
}

void DocumentView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    dragPoint_ = event->position().toPoint();
    dragTo(dragPoint_);
    if (dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height())
        dragScrollTimer_.start(DragScrollInterval, this);
    else
        dragScrollTimer_.stop();
}

void DocumentView::dragTo(const QPoint& viewportPoint)
{
    const QPoint inside(viewportPoint.x(), std::clamp(viewportPoint.y(), 0, viewport()->height() - 1));
    moveCaret(anchor_, positionAt(inside));
}

void DocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!text_)
        return;
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        dragScrollTimer_.stop();
        offerSelection();
    } else if (event->button() == Qt::MiddleButton && !readOnly_ && QGuiApplication::clipboard()->supportsSelection()) {
        const qsizetype position = positionAt(event->position().toPoint());
        moveCaret(position, position);
        insertText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
}

void DocumentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!text_ || event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    doubleClickPoint_ = event->position().toPoint();
    lastDoubleClick_.start();
    const auto [from, to] = wordAt(positionAt(doubleClickPoint_));
    columnX_.reset();
    moveCaret(from, to);
    dragging_ = true;
}

void DocumentView::wheelEvent(QWheelEvent* event)
{
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= steps * QWheelEvent::DefaultDeltasPerStep;
    scrollByRows(-steps * QApplication::wheelScrollLines());
    event->accept();
}

void DocumentView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}

QMenu* DocumentView::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    const bool editable = text_ && !readOnly_;
    const auto add = [&](const char* label, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString text = QCoreApplication::translate("QWidgetTextControl", label);
        if (key != QKeySequence::UnknownKey && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
            text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo"), QKeySequence::Undo, editable && text_->canUndo(),
        [this] { undo(); });
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo"), QKeySequence::Redo, editable && text_->canRedo(),
        [this] { redo(); });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t"), QKeySequence::Cut, editable && hasSelection(),
        [this] { cut(); });
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy"), QKeySequence::Copy, hasSelection(), [this] { copy(); });
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste"), QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete"), QKeySequence::UnknownKey, editable && hasSelection(),
        [this] { replaceSelection({}, EditKind::Other); });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All"), QKeySequence::SelectAll, text_ && !text_->isEmpty(),
        [this] { selectAll(); });
    return menu;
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
    for (qreal y = lineTopY(line); line < text_->lineCount() && y < viewport()->height(); ++line) {
        const qreal height = lineHeight(line);
        const QRectF bounds(0, y, viewport()->width(), height);
        if (bounds.intersects(area))
            paintLine(painter, line, bounds, area);
        y += height;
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
    const qsizetype to = std::min(selectionEnd(), text_->lineEnd(line) + 1);
    QList<QTextLayout::FormatRange> selections;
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
}

bool DocumentView::caretShown() const
{
    return text_ && hasFocus() && !readOnly_ && blinkOn_ && (!preedit_ || preedit_->cursorVisible);
}

void DocumentView::restartBlink()
{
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
        layouts_.clear();
        columnX_.reset();
        updateScrollRange();
        viewport()->update();
    }
}
