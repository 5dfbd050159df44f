/*
 * Answers assistive technology's questions about a document view and passes its requests on to
 * that view. It keeps no copy of the text or caret: each answer is read from the view when asked,
 * with offsets that are the document's own positions. The queries for the text at, before or after
 * an offset share one path, in which itemAt finds a range and answer turns it into text and
 * offsets. Edits go through the view's selection and insertText, so they move the user's caret as
 * well.
 */
#include "app/DocumentViewAccessible.h"
#include "app/DocumentView.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Qt offers objects of other classes to this factory too; null leaves those to the other
// factories. Qt takes ownership of the interface returned.
QAccessibleInterface* ForDocumentView(const QString& className, QObject* object)
{
    auto* view = qobject_cast<DocumentView*>(object);
    if (!view || className != QLatin1String(DocumentView::staticMetaObject.className()))
        return nullptr;
    return new DocumentViewAccessible(view);
}

QTextBoundaryFinder::BoundaryType FinderType(QAccessible::TextBoundaryType boundaryType)
{
    switch (boundaryType) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    // Line and paragraph boundaries are dealt with in itemAt and do not get here. Graphemes keep a
    // surrogate pair or a letter with its combining marks in one piece.
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

// The item holding `at` (before the end of `text`): from the nearest boundary
// at or before it that starts or ends an item to the next such boundary, as
// Qt's own text fields answer, so a run of blanks between words is an item too.
std::pair<int, int> ItemIn(QTextBoundaryFinder::BoundaryType type, const QString& text, int at)
{
    // In "one  two", offset 4 steps back to 3, where a word ends, and on to 5, where the next
    // starts, giving 3 to 5 for the blanks; offset 1 gives 0 to 3.
    QTextBoundaryFinder finder(type, text);
    const auto atEdge = [&finder] {
        return finder.isAtBoundary()
               && (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    };
    finder.setPosition(at);
    while (finder.position() > 0 && !atEdge())
        finder.toPreviousBoundary();
    const int start = int(finder.position());
    do
        finder.toNextBoundary();
    while (finder.position() > 0 && finder.position() < text.size() && !atEdge());
    // The finder's position becomes -1 once it runs past the last boundary, which here means the
    // end of the text.
    return {start, finder.position() < 0 ? int(text.size()) : int(finder.position())};
}

} // namespace

DocumentViewAccessible::DocumentViewAccessible(DocumentView* view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

void DocumentViewAccessible::install()
{
    // The static makes the registration happen once, however many views are constructed.
    static const bool installed = [] {
        QAccessible::installFactory(ForDocumentView);
        return true;
    }();
    Q_UNUSED(installed);
}

DocumentView* DocumentViewAccessible::view() const
{
    // Holds because the constructor accepts nothing but a DocumentView.
    return static_cast<DocumentView*>(widget());
}

bool DocumentViewAccessible::editable() const
{
    return view()->text() && !view()->isReadOnly();
}

QAccessible::State DocumentViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    if (editable())
        state.editable = true;
    else
        state.readOnly = true;
    return state;
}

void* DocumentViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result is a void pointer, so the cast to the exact interface has to happen here; a plain
    // this could point at a different base of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Selection and caret

void DocumentViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    // The view has one selection, so index 0 is the only valid one; otherwise both offsets stay at
    // -1.
    if (selectionIndex != 0 || !view()->hasSelection())
        return;
    *startOffset = int(view()->selectionStart());
    *endOffset = int(view()->selectionEnd());
}

int DocumentViewAccessible::selectionCount() const
{
    return view()->hasSelection() ? 1 : 0;
}

void DocumentViewAccessible::addSelection(int startOffset, int endOffset)
{
    // With room for just one selection, adding one replaces the one there is.
    setSelection(0, startOffset, endOffset);
}

void DocumentViewAccessible::removeSelection(int selectionIndex)
{
    // The anchor is brought to the caret, so the caret itself does not move.
    if (selectionIndex == 0)
        view()->setCaret(view()->caretPosition());
}

void DocumentViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The end offset becomes the caret and the start offset the anchor. The view clamps both to
    // the text.
    if (selectionIndex == 0)
        view()->setSelection(startOffset, endOffset);
}

int DocumentViewAccessible::cursorPosition() const
{
    return int(view()->caretPosition());
}

void DocumentViewAccessible::setCursorPosition(int position)
{
    view()->setCaret(position);
}

// Text

int DocumentViewAccessible::characterCount() const
{
    return view()->text() ? int(view()->text()->size()) : 0;
}

QString DocumentViewAccessible::text(int startOffset, int endOffset) const
{
    // Offsets out of range are cut to the text, and an end before the start gives an empty string:
    // 8 and 3 become 8 and 8. Without a text the count is 0, so the early return below also keeps
    // the null text from being used.
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, startOffset, count);
    if (startOffset == endOffset)
        return {};
    return DocumentText::withLineBreaks(QStringView(view()->text()->text()).sliced(startOffset, endOffset - startOffset));
}

QString DocumentViewAccessible::answer(Range range, int* startOffset, int* endOffset) const
{
    *startOffset = range.first;
    *endOffset = range.second;
    return text(range.first, range.second);
}

// A line's break belongs to it, as the next line starts after it.
DocumentViewAccessible::Range DocumentViewAccessible::lineRange(int offset) const
{
    const DocumentText* text = view()->text();
    if (!text)
        return {0, 0};
    const qsizetype line = text->lineAt(std::clamp<qsizetype>(offset, 0, text->size()));
    return {int(text->lineStart(line)), int(std::min(text->lineEnd(line) + 1, text->size()))};
}

// Characters, words and sentences are looked for within their line, so
// only that line is ever read.
DocumentViewAccessible::Range DocumentViewAccessible::itemAt(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    if (boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary)
        return lineRange(offset);
    const int count = characterCount();
    // At the very end there is no character to look at, so the range is empty. This also keeps the
    // offset passed to ItemIn inside its line.
    if (offset >= count)
        return {count, count};
    const auto [start, end] = lineRange(offset);
    // Offsets are made relative to the line and back again: for "one two", a break and "three
    // four", offset 10 is 2 within the line that starts at 8, the item there is 0 to 5, and the
    // result is 8 to 13. This needs text() to give one character for each one in the document.
    const auto [from, to] = ItemIn(FinderType(boundaryType), text(start, end), offset - start);
    return {start + from, start + to};
}

QString DocumentViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    // An offset of -1 stands for the end of the text.
    if (offset == -1)
        offset = count;
    if (offset < 0 || offset > count || boundaryType == QAccessible::NoBoundary)
        return {};
    return answer(itemAt(offset, boundaryType), startOffset, endOffset);
}

QString DocumentViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1)
        offset = count;
    if (offset <= 0 || offset > count)
        return {};
    if (boundaryType == QAccessible::NoBoundary)
        return answer({0, offset}, startOffset, endOffset);
    // The item before is the one holding the character just ahead of the current item. In "one
    // two", offset 5 lies in the word starting at 4, so the answer is the blank at 3. At the end
    // of the text the current item is empty, and the last word or blank is returned.
    const int current = itemAt(offset, boundaryType).first;
    if (current == 0)
        return {};
    return answer(itemAt(current - 1, boundaryType), startOffset, endOffset);
}

QString DocumentViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1)
        offset = count;
    // The end has nothing after it, so -1, turned into the count above, gives an empty answer too.
    if (offset < 0 || offset >= count)
        return {};
    if (boundaryType == QAccessible::NoBoundary)
        return answer({offset, count}, startOffset, endOffset);
    // Ranges end where the next item begins, so the end of the current one can be looked up
    // directly; if it is the end of the text, there is no further item.
    const int next = itemAt(offset, boundaryType).second;
    if (next >= count)
        return {};
    return answer(itemAt(next, boundaryType), startOffset, endOffset);
}

QString DocumentViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The text carries no attributes, so one empty set is reported as valid for its whole length.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Places on screen

QRect DocumentViewAccessible::characterRect(int offset) const
{
    const DocumentText* text = view()->text();
    if (!text || offset < 0 || offset >= text->size())
        return {};
    QRect rect = view()->caretRect(offset);
    // A caret rectangle marks an edge, so the character's width comes from the distance to the
    // next caret place. A line break, or a character whose next place is on another row, keeps the
    // bare caret rectangle. The width is at least 1, even where two places share one x.
    if (text->text().at(offset) != DocumentText::Separator) {
        const QRect next = view()->caretRect(offset + 1);
        if (next.top() == rect.top()) {
            // Right to left, the next character lies to the left.
            const int left = std::min(rect.left(), next.left());
            const int right = std::max(rect.left(), next.left());
            rect = QRect(left, rect.top(), std::max(1, right - left), rect.height());
        }
    }
    return rect.translated(view()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int DocumentViewAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inViewport = view()->viewport()->mapFromGlobal(point);
    // The check is against the viewport, so points on the scroll bar or frame give -1.
    if (!view()->text() || !view()->viewport()->rect().contains(inViewport))
        return -1;
    return int(view()->positionAt(inViewport));
}

// The view scrolls only to follow its caret, which is the user's to move.
void DocumentViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(startIndex);
    Q_UNUSED(endIndex);
}

// Editing goes the way typing goes: one change, one save, one undo step each.

void DocumentViewAccessible::insertText(int offset, const QString& text)
{
    // An empty range at the offset, so nothing is removed.
    replaceText(offset, offset, text);
}

void DocumentViewAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, {});
}

void DocumentViewAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // This check is what protects a read-only view, because the view's insertText replaces the
    // selection whether it is read-only or not.
    if (!editable())
        return;
    // The selection must be set first, as it is what insertText replaces; with equal offsets it is
    // empty and the text is simply put in there. The user's earlier selection is lost.
    view()->setSelection(startOffset, endOffset);
    view()->insertText(text);
}
