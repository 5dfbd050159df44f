/*
 * Underlines misspelt words in the shown part of the document and offers corrections in the
 * context menu. Indexing, spelling changes, scrolling, showing and resizing all lead to
 * underlineShownWords, which records in looked_ what it covered. Each paint of the viewport
 * compares that record with what is shown now and looks again if they differ. The menu works from
 * the spans the view already holds as misspelt.
 */
#include "app/DocumentSpelling.h"

#include "app/DocumentView.h"
#include "app/SpellingMenu.h"
#include "capture/CueIndexer.h"
#include "spelling/MisspeltWords.h"
#include "spelling/Spelling.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <memory>

DocumentSpelling::DocumentSpelling(DocumentView* view, const CueIndexer& indexer, Spelling& spelling)
    : QObject(view)
    , view_(view)
    , indexer_(indexer)
    , spelling_(spelling)
{
    connect(&indexer_, &CueIndexer::indexed, this, &DocumentSpelling::underlineShownWords);
    connect(&spelling_, &Spelling::changed, this, &DocumentSpelling::underlineShownWords);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &DocumentSpelling::underlineShownWords);
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
}

// While the cues are being read again the underlines follow the edits;
// the reading's end underlines afresh.
void DocumentSpelling::underlineShownWords()
{
    // Returning here leaves looked_ as it was, so a later paint still sees a difference and tries
    // again.
    if (!view_->text() || !view_->isVisible() || !indexer_.isCurrent())
        return;
    looked_ = shownNow();
    view_->setMisspelt(MisspeltWords(*view_->text(), looked_.from, looked_.to, indexer_.index(), spelling_));
}

void DocumentSpelling::underlineIfOtherRowsShow()
{
    // Catches changes in the shown rows that come without a scroll signal. Once looked_ matches,
    // further paints do nothing, so a repaint caused by the underlining itself does not start
    // another round.
    if (view_->text() && shownNow() != looked_)
        underlineShownWords();
}

DocumentSpelling::Looked DocumentSpelling::shownNow() const
{
    // The revision is part of the comparison, so a new index counts as a change even when the same
    // positions are shown.
    return {indexer_.index().revision, view_->firstShownPosition(), view_->lastShownPosition()};
}

std::optional<TextSpan> DocumentSpelling::misspeltAt(qsizetype position) const
{
    for (const TextSpan word : view_->misspelt())
        if (word.size() > 0 && word.begin <= position && position <= word.end)
            return word;
    return std::nullopt;
}

void DocumentSpelling::replaceWord(TextSpan word, const QString& replacement)
{
    DocumentText* text = view_->text();
    // The menu runs its own event loop between finding the word and choosing a replacement, so
    // text, read-only state and length are tested at the time of the choice.
    if (!text || view_->isReadOnly() || word.end > text->size())
        return;
    text->replace(word.begin, word.size(), replacement);
    view_->setCaret(word.begin + replacement.size());
}

bool DocumentSpelling::showMenu(const QContextMenuEvent& event)
{
    // A menu opened from the keyboard has no meaningful mouse position, so the caret picks the
    // word.
    const qsizetype position =
        event.reason() == QContextMenuEvent::Mouse ? view_->positionAt(event.pos()) : view_->caretPosition();
    const std::optional<TextSpan> word = misspeltAt(position);
    if (!word)
        return false;
    const QString spelt = view_->text()->text().sliced(word->begin, word->size());
    // createStandardContextMenu hands ownership to the caller; the pointer deletes the menu once
    // exec has returned.
    const std::unique_ptr<QMenu> menu(view_->createStandardContextMenu());
    AddSpellingActions(*menu, spelt, spelling_, !view_->isReadOnly(),
                       [this, at = *word](const QString& replacement) { replaceWord(at, replacement); });
    menu->exec(event.globalPos());
    return true;
}

bool DocumentSpelling::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
        underlineShownWords();
        break;
    case QEvent::Paint:
        // The filter sits on both the view and its viewport; the text is painted on the viewport,
        // so only its paints matter.
        if (watched == view_->viewport())
            underlineIfOtherRowsShow();
        break;
    case QEvent::ContextMenu:
        // Consumed only when a misspelt word was found; otherwise the event goes on and the view
        // shows its usual menu.
        if ((watched == view_ || watched == view_->viewport()) && showMenu(*static_cast<QContextMenuEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
