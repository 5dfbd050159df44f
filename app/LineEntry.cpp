/*
 * Implements a text entry that holds one logical line yet grows with its wrapped rows. Text set or
 * pasted has its line breaks turned into blanks first. Each change of the layout's size leads to
 * fitRows, which sets a fixed height through heightFor; the size hints use the same measure.
 */
#include "app/LineEntry.h"

#include "document/SubtitleText.h"

#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace {

// Rows shown before the entry scrolls instead of growing.
constexpr int MostRows = 4;

QString OneLine(QString text)
{
    // Each break character gives its own blank, so "a\r\nb" becomes "a", two blanks and "b".
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(lineBreak, u' ');
    return text;
}

} // namespace

LineEntry::LineEntry(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit lineChanged(text()); });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, &LineEntry::fitRows);
    fitRows();
}

void LineEntry::setText(const QString& text)
{
    setPlainText(OneLine(text));
    moveCursor(QTextCursor::End);
}

void LineEntry::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    // DropNuls edits the text in place and tells whether it removed something, so the signal goes
    // out only then.
    if (DropNuls(text))
        emit nulsDropped();
    insertPlainText(OneLine(text));
}

void LineEntry::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRows();
}

// The plain layout counts the document's height in rows.
void LineEntry::fitRows()
{
    const int lines = std::max(1, int(document()->documentLayout()->documentSize().height()));
    const int rows = std::min(lines, MostRows);
    // Two rows give a height of two and no bar; six give a height of four with the bar allowed.
    setVerticalScrollBarPolicy(lines > MostRows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (height() != heightFor(rows))
        setFixedHeight(heightFor(rows));
}

int LineEntry::heightFor(int rows) const
{
    // Frame and document margin count on both sides: a frame of 1 and a margin of 4 add 10 pixels.
    const int margins = 2 * (frameWidth() + int(document()->documentMargin()));
    return rows * fontMetrics().lineSpacing() + margins + contentsMargins().top() + contentsMargins().bottom();
}

QSize LineEntry::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), height()};
}

QSize LineEntry::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 8, heightFor(1)};
}
