/*
 * One scan, MisspeltWords, serves two ends here: highlightBlock runs it over each block being
 * formatted, and showMenu runs it again over the block under the click or caret, so no list of
 * found words is kept between them. The event filter passes context menu requests to showMenu
 * before the entry handles them. A chosen suggestion goes through replaceWord into the document,
 * whose change then has the block highlighted afresh.
 */
#include "app/EntrySpelling.h"

#include "app/LineEntry.h"
#include "app/SpellingMenu.h"
#include "spelling/MisspeltWords.h"
#include "spelling/Spelling.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <memory>

EntrySpelling::EntrySpelling(LineEntry* entry, Spelling& spelling)
    : QSyntaxHighlighter(entry->document())
    , entry_(entry)
    , spelling_(spelling)
{
    // Typing reformats only the blocks it touches; a change in the spelling can alter the verdict
    // on a word anywhere, so the whole document is redone.
    connect(&spelling_, &Spelling::changed, this, &QSyntaxHighlighter::rehighlight);
    // A right-click is delivered to the viewport, the menu key to the entry itself, so both are
    // watched.
    entry_->viewport()->installEventFilter(this);
    entry_->installEventFilter(this);
}

void EntrySpelling::highlightBlock(const QString& text)
{
    QTextCharFormat misspelt;
    misspelt.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    misspelt.setUnderlineColor(Qt::red);
    for (const TextSpan word : MisspeltWords(text, spelling_))
        setFormat(word.begin, word.size(), misspelt);
}

void EntrySpelling::replaceWord(int position, int length, const QString& replacement)
{
    // Inserting over a selection replaces it: position 24 with length 3 selects characters 24 to
    // 26.
    QTextCursor cursor(entry_->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    entry_->setTextCursor(cursor);
}

bool EntrySpelling::showMenu(const QContextMenuEvent& event)
{
    // A request from the keyboard has no click to go by, so the text caret picks the word.
    const QTextCursor at = event.reason() == QContextMenuEvent::Mouse ? entry_->cursorForPosition(event.pos())
                                                                      : entry_->textCursor();
    const QTextBlock block = at.block();
    const qsizetype inBlock = at.position() - block.position();
    for (const TextSpan word : MisspeltWords(block.text(), spelling_)) {
        // Both ends count, so a caret just after the word's last letter still finds it.
        if (inBlock < word.begin || inBlock > word.end)
            continue;
        // Spans are relative to their block: a word at 4 in a block starting at 20 is at 24 in the
        // document.
        const int position = block.position() + word.begin;
        const std::unique_ptr<QMenu> menu(entry_->createStandardContextMenu(event.pos()));
        AddSpellingActions(*menu, block.text().sliced(word.begin, word.size()), spelling_, !entry_->isReadOnly(),
                           [this, position, length = int(word.size())](const QString& replacement) {
                               replaceWord(position, length, replacement);
                           });
        menu->exec(event.globalPos());
        return true;
    }
    // No misspelt word here: the request goes on to the entry's ordinary menu.
    return false;
}

bool EntrySpelling::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && (watched == entry_ || watched == entry_->viewport())
        && showMenu(*static_cast<QContextMenuEvent*>(event)))
        return true;
    return QSyntaxHighlighter::eventFilter(watched, event);
}
