#include "SubtitleDocument.h"

#include "SubtitleText.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// In place, back to front, so that a save allocates no second copy of a long
// text: fresh memory is what makes a save slow.
void BlockSeparatorsToCrLf(QString& text)
{
    const auto separators = text.count(QChar::ParagraphSeparator);
    if (separators == 0)
        return;
    auto from = text.size();
    auto to = from + separators;
    text.resize(to);
    QChar* data = text.data();
    while (from > 0) {
        const QChar c = data[--from];
        if (c == QChar::ParagraphSeparator) {
            data[--to] = u'\n';
            data[--to] = u'\r';
        } else {
            data[--to] = c;
        }
    }
}

}  // namespace

SubtitleDocument::SubtitleDocument(QPlainTextEdit& memo)
    : memo_(memo)
{
}

// toRawText, not toPlainText: the latter turns non-breaking spaces into
// spaces, which would change the bytes of a file saved unchanged.
QString SubtitleDocument::text() const
{
    QString text = memo_.document()->toRawText();
    BlockSeparatorsToCrLf(text);
    return text;
}

bool SubtitleDocument::isEmpty() const
{
    return memo_.document()->isEmpty();
}

bool SubtitleDocument::endsWithLineBreak() const
{
    const QTextDocument& document = *memo_.document();
    return document.blockCount() > 1 && document.lastBlock().length() == 1;
}

void SubtitleDocument::appendLine(const QString& line)
{
    const bool atLineStart = isEmpty() || endsWithLineBreak();
    QTextCursor cursor(memo_.document());
    cursor.movePosition(QTextCursor::End);
    // One edit block: the memo reports one change, so one save follows.
    cursor.beginEditBlock();
    if (atLineStart) {
        cursor.insertText(line);
        cursor.insertBlock();
    } else {
        cursor.insertBlock();
        cursor.insertText(line);
    }
    cursor.endEditBlock();
}

void SubtitleDocument::appendCue(int number, const QString& start, const QString& end,
                                 const std::function<QString()>& textLine)
{
    appendLine(QString::number(number));
    appendLine(TimeLine(start, end));
    appendLine(textLine());
    appendLine(QString());
}

void SubtitleDocument::replaceText(const QString& text)
{
    memo_.setPlainText(text);
    QTextCursor caret = memo_.textCursor();
    caret.movePosition(QTextCursor::End);
    memo_.setTextCursor(caret);
}

void SubtitleDocument::clearWithoutChange()
{
    const QSignalBlocker blocker(&memo_);
    memo_.clear();
    // The next video's file is a new one, and new files are UTF-8.
    encoding_ = TextEncoding::Utf8;
}

QByteArray SubtitleDocument::bytes()
{
    return EncodeSubtitleText(text(), encoding_);
}
