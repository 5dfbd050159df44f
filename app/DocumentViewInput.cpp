// What DocumentView does with the caret, the selection, keys, input methods
// and the mouse.
#include "app/DocumentView.h"
#include "document/SubtitleText.h"


#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCharFormat>
#include <cstdlib>

namespace {

using EditKind = DocumentText::EditKind;

// Milliseconds between ticks of dragScrollTimer_, which runs while a selecting drag is held above
// or below the viewport.
constexpr int DragScrollInterval = 50;

QString WithSeparators(QString text)
{
    // The pair goes first: were "\r" and "\n" replaced singly, "a\r\nb" would get two separators
    // and so an empty line.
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
    // Only the first code point decides. Empty text gives 0, a control character, and is refused;
    // a tab is one as well, so it is let in by name.
    const char32_t first = typed.toUcs4().value(0);
    return first == u'\t' || QChar::isPrint(first) || QChar::category(first) == QChar::Other_Format;
}

} // namespace

void DocumentView::insertText(const QString& text)
{
    // Pasted, dropped and middle-clicked text comes this way and is recorded as Other, while keys
    // and input methods record Typing.
    replaceSelection(insertable(text), EditKind::Other);
}

// What outside text becomes in the document: its line breaks separators, its NULs gone.
QString DocumentView::insertable(QString text)
{
    if (DropNuls(text))
        emit nulsDropped();
    return WithSeparators(std::move(text));
}

// Caret and selection

void DocumentView::moveCaret(qsizetype anchor, qsizetype position)
{
    // Callers may set the same place again at no cost: caretMoved is emitted only when the anchor
    // or the caret really changes.
    if (anchor == anchor_ && position == caret_)
        return;
    // Without a selection before or after, only the caret's old and new spots need painting, hence
    // updateCaret on both sides of the assignment. Any selection, shown or vanishing, repaints the
    // whole viewport.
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
    // Both fields are set by now, as input methods and listeners to caretMoved read them back from
    // the view.
    updateMicroFocus();
    emit caretMoved();
}

// A line's start and end step over its separator.
qsizetype DocumentView::stepped(qsizetype position, bool forward, QTextLayout::CursorMode mode) const
{
    // For a line from 10 to 20, forward from 20 gives 21, the next line's start, and back from 10
    // gives 9, the previous line's end. At either end of the document the position stays put.
    const qsizetype line = text_->lineAt(position);
    const qsizetype start = text_->lineStart(line);
    if (forward && position == text_->lineEnd(line))
        return std::min(position + 1, text_->size());
    if (!forward && position == start)
        return std::max<qsizetype>(position - 1, 0);
    const QTextLayout& layout = layoutOf(line);
    // The layout counts from the line's start and in its own positions, so the way in goes through
    // toLayout and the way out through fromLayout.
    const int at = toLayout(line, position - start);
    return start
           + fromLayout(line, forward ? layout.nextCursorPosition(at, mode) : layout.previousCursorPosition(at, mode));
}

// A line's direction is its first strong character's, as its layout takes it.
bool DocumentView::readsRightToLeft(qsizetype position) const
{
    return text_->line(text_->lineAt(position)).isRightToLeft();
}

// Left and Right go the way a right-to-left line is drawn, as Qt's editor
// goes; past the line's drawn edge, on to the line its reading goes to.
qsizetype DocumentView::byCharacter(qsizetype position, bool rightward) const
{
    if (!readsRightToLeft(position))
        return stepped(position, rightward, QTextLayout::SkipCharacters);
    const qsizetype line = text_->lineAt(position);
    const qsizetype start = text_->lineStart(line);
    const QTextLayout& layout = layoutOf(line);
    const int at = toLayout(line, position - start);
    const int to = rightward ? layout.rightCursorPosition(at) : layout.leftCursorPosition(at);
    // An unchanged position means the caret is at the drawn edge. In a right-to-left line from 10
    // to 20, going right there leads to 9, the end of the line before, and going left leads to 21,
    // the start of the line after.
    if (to != at)
        return start + fromLayout(line, to);
    return rightward ? std::max<qsizetype>(start - 1, 0) : std::min(text_->lineEnd(line) + 1, text_->size());
}

qsizetype DocumentView::byRows(qsizetype position, int rows, std::optional<qreal>& columnX) const
{
    Row row = rowOf(position);
    // The x is measured only when the caller has none yet. moveBy hands the same one back on the
    // next vertical move, so the caret returns to its column after passing through a short row.
    if (!columnX)
        columnX = textLine(row).cursorToX(toLayout(row.line, position - text_->lineStart(row.line)));
    for (int step = 0; step < std::abs(rows); ++step) {
        const std::optional<Row> next = rows > 0 ? nextRow(row) : previousRow(row);
        // Running out of rows goes to the very start or end of the text, so Up on the first row
        // gives 0 whatever the column.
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
    // An empty line has no character to look at, and the last index worked out below would be -1.
    if (content.isEmpty())
        return {position, position};
    const auto separates = [](QChar c) { return c.isSpace() || c.isPunct() || c.isSymbol(); };
    // The end of a line counts as its last character: in "ab cd", starting at 0, position 5 looks
    // at "d" and gives 3 to 5.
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

// Works out where a move would lead from caret_ without moving anything. Only the row and page
// moves read or fill columnX.
qsizetype DocumentView::movedPosition(Move move, std::optional<qreal>& columnX) const
{
    switch (move) {
    case Move::PreviousChar:
        return byCharacter(caret_, false);
    case Move::NextChar:
        return byCharacter(caret_, true);
    // By words in reading order, which in a right-to-left line starts on the right.
    case Move::PreviousWord:
        // In a right-to-left line the previous word, as the key has it, lies forward in the text,
        // so the direction is turned round.
        return stepped(caret_, readsRightToLeft(caret_), QTextLayout::SkipWords);
    case Move::NextWord:
        return stepped(caret_, !readsRightToLeft(caret_), QTextLayout::SkipWords);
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
    // The column lasts only through a run of row and page moves. Any other move starts with none,
    // and storing that below forgets the old one.
    std::optional<qreal> columnX = keepsColumn ? columnX_ : std::nullopt;
    qsizetype target;
    // Without extending, Left and Right first collapse a selection to the edge on their side. With
    // 3 to 7 selected, Left goes to 3, or to 7 in a right-to-left line.
    if (!extend && hasSelection() && (move == Move::PreviousChar || move == Move::NextChar))
        target = (move == Move::PreviousChar) != readsRightToLeft(caret_) ? selectionStart() : selectionEnd();
    else
        target = movedPosition(move, columnX);
    // The view scrolls by as many rows as the caret moves, so the caret keeps its height in the
    // window; ensureCaretVisible puts right what differs near the ends.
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
    // The caret ends up at the end of the text, but unlike moveBy this does not ask for it to be
    // scrolled into view.
    moveCaret(0, text_->size());
    offerSelection();
}

void DocumentView::offerSelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // This is the separate selection clipboard that a middle click pastes, which not every
    // platform has. An empty selection leaves what was offered before in place, and the ordinary
    // clipboard is never touched here.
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
    // Copied first, since the replacement takes the selected text away.
    copy();
    replaceSelection({}, EditKind::Other);
}

void DocumentView::paste()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    // A clipboard without text, such as one with only an image, must not replace the selection
    // with nothing.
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
    // Set only after the commit above, because inputMethodEvent turns away whatever arrives while
    // readOnly_ is set.
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    restartBlink();
    updateCaret();
}

void DocumentView::setLineMarks(const std::vector<qsizetype>& positions, const QColor& color)
{
    markedPositions_ = positions;
    // isMarked searches by halves and needs the positions in order; callers may pass them in any.
    std::sort(markedPositions_.begin(), markedPositions_.end());
    markColor_ = color;
    viewport()->update();
}

bool DocumentView::isMarked(qsizetype line) const
{
    // Finds the first mark at or after the line's start; the line is marked if that one lies no
    // later than its end. With marks at 5 and 30, a line from 10 to 20 finds 30 and is not marked.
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
    // Ties the platform's own bindings for caret moves to a Move, once plain and once extending
    // the selection. The table is searched from the top and the first match wins.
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

    // Without the keypad and group switch bits, a key on the keypad compares equal to its twin in
    // the checks made with is().
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // Decided before any binding is looked at, so even a standard key sequence with Alt or a
    // function key is left to the window.
    if (modifiers & Qt::AltModifier || IsFunctionKey(event.key()))
        return {};
    // Compares the modifiers exactly. It adds fixed combinations such as Ctrl+Insert and
    // Shift+Insert where the platform's own bindings lack them.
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
        // Shift+Backspace deletes like Backspace alone, since Shift is easily still held while
        // typing; with any other modifier it is no plain deletion.
        if (event.key() == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier))
            return KeyCommand{Kind::DeletePrevious};
        if (event.matches(QKeySequence::Delete))
            return KeyCommand{Kind::DeleteNext};
        // The document has one kind of line break, so the keys for a new paragraph and for a new
        // line do the same.
        if (event.matches(QKeySequence::InsertParagraphSeparator) || event.matches(QKeySequence::InsertLineSeparator))
            return KeyCommand{Kind::NewLine};
        for (const MoveKey& moveKey : MoveKeys)
            if (event.matches(moveKey.key))
                return KeyCommand{Kind::Move, moveKey.move, moveKey.extend};
        const QString typed = event.text();
        // Text comes last, so a key that is bound to a command never types. Backtab is left out
        // because it may carry a tab as its text.
        if (!typed.isEmpty() && !(modifiers & Qt::ControlModifier) && event.key() != Qt::Key_Backtab
            && IsTypeable(typed))
            return KeyCommand{Kind::Type, Move::NextChar, false, typed};
        return {};
    }();
    // The one place where a read-only view refuses editing keys. As event() asks here too, it does
    // not claim them from the window's shortcuts either.
    if (!command || (readOnly_ && command->edits()))
        return {};
    return command;
}

bool DocumentView::KeyCommand::edits() const
{
    // Names the kinds that leave the text alone, so a new kind counts as an edit until it is added
    // here.
    return kind != Kind::Move && kind != Kind::SelectAll && kind != Kind::Copy;
}

void DocumentView::run(const KeyCommand& command)
{
    using Kind = KeyCommand::Kind;
    // commandFor matches keys without asking whether there is a text, so this must.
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
        // Deleting steps in text order, not in drawn order as the arrow keys do, so Backspace aims
        // at the character before the caret in right-to-left lines too. At a line's start that is
        // the separator, which joins the two lines.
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
        // Accepting the override makes Qt send the key as an ordinary press, which then reaches
        // keyPressEvent instead of triggering a shortcut.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void DocumentView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<KeyCommand> command = commandFor(*event);
    if (!command) {
        // An ignored key goes on to the parent widget.
        event->ignore();
        return;
    }
    run(*command);
    event->accept();
}

bool DocumentView::focusNextPrevChild(bool next)
{
    // False tells Qt that the focus did not move, so Tab arrives in keyPressEvent and is typed.
    // When read-only, or with tabChangesFocus_ set, Tab leaves the view as usual.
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
    // Each event brings the whole composition anew, so the old one goes first. It must go before
    // the text changes, as setPreedit finds its line by the position it was set at.
    setPreedit({});
    // A replacement length without a commit string is a plain deletion.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart();
        qsizetype to = selectionEnd();
        // The replacement is counted from the caret and kept within its line. With a line from 10
        // to 20, the caret at 12, start -5 and length 4, from becomes 10 rather than 7, and to
        // becomes 14. Without a replacement, the selection is what gives way.
        if (event->replacementStart() != 0 || event->replacementLength() > 0) {
            const qsizetype line = text_->lineAt(caret_);
            from = std::clamp(caret_ + event->replacementStart(), text_->lineStart(line), text_->lineEnd(line));
            to = std::clamp(from + event->replacementLength(), from, text_->lineEnd(line));
        }
        const QString committed = insertable(event->commitString());
        text_->replace(from, to - from, committed, EditKind::Typing);
        // Uses the length after insertable, which may be shorter: "\r\n" becomes a single
        // separator and NULs are dropped.
        const qsizetype caret = from + committed.size();
        moveCaret(caret, caret);
    }
    // Unless an attribute says otherwise, the cursor is shown at the end of the composed text and
    // all of it is underlined.
    Preedit preedit{caret_, event->preeditString(), int(event->preeditString().size()), true, {}};
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    preedit.formats.append({0, int(preedit.text.size()), underlined});
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preedit.cursor = std::clamp(attribute.start, 0, int(preedit.text.size()));
            // Qt marks a hidden cursor with a length of 0.
            preedit.cursorVisible = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                preedit.formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection) {
            // Counted from the start of the caret's line, just as inputMethodQuery reports
            // positions. The caret may move here, so the composition's position has to follow it.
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
    // The layouts of the line the composition leaves and of the line it enters are both dropped,
    // to be laid out without it and with it. Their heights may change, hence the new scroll range.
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
    // The input method is told of the caret's line only, so all positions count from its start. An
    // anchor in another line is pulled to the nearer end: with a line from 10 to 20, the caret at
    // 12 and the anchor at 4, it gets 2 and 0.
    const qsizetype line = text_ ? text_->lineAt(caret_) : 0;
    const qsizetype start = text_ ? text_->lineStart(line) : 0;
    const qsizetype end = text_ ? text_->lineEnd(line) : 0;
    switch (query) {
    case Qt::ImEnabled:
        return text_ && !readOnly_;
    case Qt::ImCursorRectangle:
        // Moved from the viewport's coordinates to the widget's, which Qt expects.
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
    // Committing changes the text, so it comes before the click is turned into a position.
    if (preedit_)
        QGuiApplication::inputMethod()->commit();
    // A release may have gone astray, to a box that took the mouse.
    pressedInSelection_.reset();
    const QPoint at = event->position().toPoint();
    const qsizetype position = positionAt(at);
    columnX_.reset();
    dragging_ = true;
    // A third click on the spot of a double click takes the whole line.
    if (lastDoubleClick_.isValid() && !lastDoubleClick_.hasExpired(QApplication::doubleClickInterval())
        && (at - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        // Tested before the drag check below, since a third click lands on the word just selected
        // and would pass for the start of a drag. Invalidating the timer makes a fourth click a
        // plain one.
        lastDoubleClick_.invalidate();
        const qsizetype line = text_->lineAt(position);
        moveCaret(text_->lineStart(line), text_->lineEnd(line));
        return;
    }
    // The selection stays until it is clear what the press means: mouseMoveEvent turns it into a
    // drag, or mouseReleaseEvent puts the caret there.
    if (!(event->modifiers() & Qt::ShiftModifier) && holdsDrag(position)) {
        dragging_ = false;
        pressedInSelection_ = at;
        return;
    }
    moveCaret(event->modifiers() & Qt::ShiftModifier ? anchor_ : position, position);
}

void DocumentView::mouseMoveEvent(QMouseEvent* event)
{
    if (pressedInSelection_ && (event->buttons() & Qt::LeftButton)) {
        // Small tremors of the hand below Qt's drag distance must not start a drag.
        if ((event->position().toPoint() - *pressedInSelection_).manhattanLength() >= QApplication::startDragDistance())
            startTextDrag();
        return;
    }
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    dragPoint_ = event->position().toPoint();
    dragTo(dragPoint_);
    // A pointer held still outside the viewport sends no more moves, so a timer takes over until
    // it returns or the button is released.
    if (dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height())
        dragScrollTimer_.start(DragScrollInterval, this);
    else
        dragScrollTimer_.stop();
}

void DocumentView::dragTo(const QPoint& viewportPoint)
{
    // Keeps the point on a visible row: in a viewport 300 high, y 340 becomes 299 and y -20
    // becomes 0.
    const QPoint inside(viewportPoint.x(), std::clamp(viewportPoint.y(), 0, viewport()->height() - 1));
    moveCaret(anchor_, positionAt(inside));
}

void DocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!text_)
        return;
    if (event->button() == Qt::LeftButton && pressedInSelection_) {
        // A click on the selection without a drag puts the caret there.
        const qsizetype position = positionAt(*std::exchange(pressedInSelection_, std::nullopt));
        moveCaret(position, position);
    } else if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        dragScrollTimer_.stop();
        // Offered once when the drag ends, so the selected text is not copied on every move of the
        // mouse.
        offerSelection();
    } else if (event->button() == Qt::MiddleButton && !readOnly_ && QGuiApplication::clipboard()->supportsSelection()) {
        const qsizetype position = positionAt(event->position().toPoint());
        // Collapses the selection first, so the text goes in at the click and does not replace
        // what was selected.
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
    // Starts the wait for a third click, which mousePressEvent checks against this time and point.
    lastDoubleClick_.start();
    const auto [from, to] = wordAt(positionAt(doubleClickPoint_));
    columnX_.reset();
    moveCaret(from, to);
    // The button is still down: moving on extends the selection from the word's start, and the
    // release offers the word to the selection clipboard.
    dragging_ = true;
}

void DocumentView::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads send less than a full step of 120, so the rest is carried over.
    // Three deltas of 50 give no step, no step, then one step with 30 left. The division rounds
    // towards zero, so scrolling the other way works alike.
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= steps * QWheelEvent::DefaultDeltasPerStep;
    // A positive angle means the wheel turned away from the user, which goes up the text, hence
    // the minus.
    scrollByRows(-steps * QApplication::wheelScrollLines());
    event->accept();
}

void DocumentView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}

// What is enabled is settled while the menu is built, so a new one is needed each time it opens,
// as contextMenuEvent does.
QMenu* DocumentView::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    const bool editable = text_ && !readOnly_;
    const auto add = [&](const char* label, QKeySequence::StandardKey key, bool enabled, auto slot) {
        // The labels are looked up under the name of Qt's own text control, so Qt's translations
        // serve for them and the wording must match exactly.
        QString text = QCoreApplication::translate("QWidgetTextControl", label);
        // What follows a tab is shown as the shortcut but binds no key; the keys themselves go
        // through commandFor.
        if (key != QKeySequence::UnknownKey && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
            text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    // editable is asked first, as it is false without a text and so guards the call through text_.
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
    // Select All and Copy do not depend on editable, so they work in a read-only view too.
    add(QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All"), QKeySequence::SelectAll, text_ && !text_->isEmpty(),
        [this] { selectAll(); });
    return menu;
}
