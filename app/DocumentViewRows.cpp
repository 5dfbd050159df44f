// How DocumentView lays out the lines it shows, where their rows are, and
// how it scrolls.
#include "app/DocumentView.h"

#include "document/LongLines.h"

#include <QFontMetricsF>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QtMath>
#include <cstdlib>

// Layouts

qreal DocumentView::textWidth() const
{
    // At least 1, so that a viewport narrower than its margins still gives a usable line width.
    return std::max(1, viewport()->width() - 2 * DocumentMargin);
}

qreal DocumentView::guessedRowHeight() const
{
    // The height of a plain row in the view's font, used where laying out the real one would cost
    // too much.
    return QFontMetricsF(font(), viewport()).lineSpacing();
}

// Lays out on first use and keeps the result. The reference holds only until the entry is erased,
// which a new width, setPreedit and pruneLayouts do, so it should not be kept across those.
QTextLayout& DocumentView::layoutOf(qsizetype line) const
{
    // Every layout was broken into rows for the old width, so all go at once. This is noticed here
    // on the next use, without a word from the resizing code.
    if (layoutWidth_ != textWidth()) {
        layouts_.clear();
        layoutWidth_ = textWidth();
    }
    // Adds an empty entry if the line has none, which the next step fills.
    std::unique_ptr<QTextLayout>& layout = layouts_[line];
    if (!layout)
        layout = makeLayout(line);
    return *layout;
}

std::unique_ptr<QTextLayout> DocumentView::makeLayout(qsizetype line) const
{
    const QStringView content = text_->line(line);
    // A NUL kept from the file shows as its sign, one character for one, so places stay.
    auto layout = std::make_unique<QTextLayout>(content.toString().replace(QChar(0), QChar(0x2400)), font(), viewport());
    QTextOption option;
    // Looking for word boundaries in a very long line takes minutes.
    option.setWrapMode(content.size() > LongLineLength ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // Keeps the shaped glyphs after the layout is done, so that repaints and cursor questions need
    // not shape the text again.
    layout->setCacheEnabled(true);
    if (holdsPreedit(line)) {
        const int at = int(preedit_->position - text_->lineStart(line));
        layout->setPreeditArea(at, preedit_->text);
        QList<QTextLayout::FormatRange> formats = preedit_->formats;
        // The formats count from the start of the composed text, the layout from the start of the
        // line: with `at` 4, a format starting at 0 starts at 4. A copy is shifted, as the stored
        // ones are needed unshifted the next time.
        for (QTextLayout::FormatRange& format : formats)
            format.start += at;
        layout->setFormats(formats);
    }
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        // Has to be set before height() is read, so that the space between rows counts in y.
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
    // The caret's line is kept even when scrolled far away, since moves and input method queries
    // keep asking for it.
    const qsizetype caretLine = text_->lineAt(caret_);
    for (auto at = layouts_.begin(); at != layouts_.end();) {
        const bool kept = (at->first >= firstKept && at->first <= lastKept) || at->first == caretLine;
        // erase() hands back the next entry; stepping on from an erased one would not be valid.
        at = kept ? std::next(at) : layouts_.erase(at);
    }
}

qreal DocumentView::lineHeight(qsizetype line) const
{
    const QTextLayout& layout = layoutOf(line);
    // There is a last row even for empty text, as Qt gives that one row too.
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
    // Going up into a line means laying it out, since its last row is not known before.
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
    // Where a row was wrapped, the position at the break counts as the start of the next row, not
    // the end of this one.
    const QTextLine row = layoutOf(line).lineForTextPosition(toLayout(line, position - text_->lineStart(line)));
    return {line, row.isValid() ? row.lineNumber() : 0};
}

// Lines more than two screens away are not laid out to be measured: they
// are taken for one row each.
qreal DocumentView::lineTopY(qsizetype line) const
{
    const qreal reach = 2.0 * viewport()->height() + guessedRowHeight();
    // The top row sits at the margin, so its line begins higher by the rows scrolled past. If
    // three rows of 20 are hidden, the line starts 60 above the margin.
    qreal y = DocumentMargin - textLine(top_).y();
    for (qsizetype at = top_.line; at < line; ++at) {
        // Far enough out, only the rough distance matters. Without this stop, asking about the
        // last line of a long document would lay out every line on the way.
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

// Walks from the top line by real heights, without guesses. A y above the document ends in the
// first row, and one below it in the last.
DocumentView::Row DocumentView::rowAtY(qreal y) const
{
    qsizetype line = top_.line;
    qreal top = lineTopY(line);
    while (y < top && line > 0)
        top -= lineHeight(--line);
    while (line + 1 < text_->lineCount() && y >= top + lineHeight(line))
        top += lineHeight(line++);
    const QTextLayout& layout = layoutOf(line);
    // Leaves out the last row, which takes whatever the others did not.
    for (int row = 0; row + 1 < layout.lineCount(); ++row) {
        const QTextLine textRow = layout.lineAt(row);
        if (y < top + textRow.y() + textRow.height())
            return {line, row};
    }
    return {line, layout.lineCount() - 1};
}

qsizetype DocumentView::positionInRow(Row row, qreal x) const
{
    // Takes the gap between characters that is nearest to x, so a click on the right half of a
    // letter lands after it.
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
    // The last row of a line did not break at a space, so a trailing blank there is real. For a
    // wrapped row "hello " from 0 the end is 6, and 5 with `beforeBreak`.
    if (beforeBreak && row.row + 1 < rowCount(row.line) && end > rowStart(row) && text_->text().at(end - 1).isSpace())
        --end;
    return end;
}

qsizetype DocumentView::lastShownLine() const
{
    qsizetype line = top_.line;
    // Goes on until the bottom edge is reached, so a line that is only partly visible is included.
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
    // Example for this and fromLayout: the line "abcd" with "xyz" composed at 2 and its cursor at
    // 1. Line positions 1, 2 and 3 become 1, 3 and 6.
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
    // Places inside the composed text do not exist in the document, so they all mean the spot
    // where it is being composed. In the example above, 3 and 4 give 2, and 6 gives 3 again.
    if (inLayout < at + preedit_->text.size())
        return at;
    return inLayout - preedit_->text.size();
}

// Geometry

QRect DocumentView::caretRect(qsizetype position) const
{
    // Without a text the caret still gets a place, at the upper left corner.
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
    // One row as shown, not the whole line. The space it broke at is included, unlike for the End
    // key.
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
    // Stops at the row that reaches the bottom edge, even if it is cut off, or at the last one
    // there is.
    for (auto next = nextRow(row); next && y + rowHeight(row) < viewport()->height(); next = nextRow(row)) {
        y += rowHeight(row);
        row = *next;
    }
    return rowEnd(row, false);
}

// Scrolling

void DocumentView::setTop(Row top)
{
    // `maxTop_` must be up to date here; updateScrollRange works it out.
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
        // Stops at the last allowed top, so the document cannot be scrolled off the screen.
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
        // A single row taller than the space is still returned. With 100 available and rows of 30,
        // the sums are 60, 90 and 120, so the top is two rows above `bottom`.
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
    // A line laid out anew may have fewer rows than before, and the top row must still exist. The
    // limit comes first, since it can change the line.
    if (text_)
        top_.row = std::min(top_.row, rowCount(top_.line) - 1);
    syncScrollBar();
}

void DocumentView::syncScrollBar()
{
    // Changing the range or the value can call scrollContentsBy at once, while the bar does not
    // yet agree with `top_`. Taken for the user's scrolling, that would move the view to the first
    // row of some line.
    const QScopedValueRollback syncing(syncingScrollBar_, true);
    QScrollBar* bar = verticalScrollBar();
    // The bar counts lines and not rows, because counting all rows would mean laying out the whole
    // document.
    bar->setRange(0, int(maxTop_.line));
    bar->setPageStep(pageRows());
    bar->setValue(int(top_.line));
}

void DocumentView::scrollContentsBy(int, int)
{
    if (syncingScrollBar_ || !text_)
        return;
    const qsizetype line = verticalScrollBar()->value();
    // While the bar stays on the same line, the row reached within it by the wheel or the keys is
    // kept. A new line is shown from its first row.
    if (line != top_.line)
        setTop({line, 0});
}

int DocumentView::pageRows() const
{
    // Never less than 1, so that paging also moves in a very low viewport.
    return std::max(1, int((viewport()->height() - 2 * DocumentMargin) / guessedRowHeight()));
}

void DocumentView::ensureCaretVisible()
{
    if (!text_)
        return;
    const Row caret = rowOf(caret_);
    // Scrolls no further than needed: a caret above becomes the top row, one below the last full
    // row. If it is already in view, nothing moves.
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
    // What is left over the caret's row when it stands in the middle: for a viewport of 400 and a
    // row of 20 that is 190, less the margin.
    const qreal above = (viewport()->height() - rowHeight(caret)) / 2 - DocumentMargin;
    Row top = caret;
    qreal used = 0;
    for (auto previous = previousRow(top); previous; previous = previousRow(top)) {
        used += rowHeight(*previous);
        if (used > above)
            break;
        top = *previous;
    }
    // Near the ends the caret cannot be centred: rows run out above, and setTop holds to `maxTop_`
    // below.
    setTop(top);
}
