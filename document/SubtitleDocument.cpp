#include "document/SubtitleDocument.h"

#include "document/SubtitleText.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>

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

SubtitleDocument::SubtitleDocument()
{
    QObject::connect(&document_, &QTextDocument::contentsChanged, [this] {
        if (!quiet_ && changeListener_)
            changeListener_();
    });
}

// toRawText, not toPlainText: the latter turns non-breaking spaces into
// spaces, which would change the bytes of a file saved unchanged.
QString SubtitleDocument::text() const
{
    QString text = document_.toRawText();
    BlockSeparatorsToCrLf(text);
    return text;
}

bool SubtitleDocument::isEmpty() const
{
    return document_.isEmpty();
}

bool SubtitleDocument::endsWithLineBreak() const
{
    return document_.blockCount() > 1 && document_.lastBlock().length() == 1;
}

// Outside an edit block of its own the line joins the caller's.
void SubtitleDocument::appendLine(const QString& line)
{
    const bool atLineStart = isEmpty() || endsWithLineBreak();
    QTextCursor cursor(&document_);
    cursor.movePosition(QTextCursor::End);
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
                                 const std::function<QString()>& textLine, TimeLineForm form)
{
    // One edit block: one change, so the file is saved once, with the whole cue.
    QTextCursor block(&document_);
    block.beginEditBlock();
    const auto endBlock = qScopeGuard([&block] { block.endEditBlock(); });
    appendLine(QString::number(number));
    appendLine(TimeLine(start, end, form));
    appendLine(textLine());
    appendLine(QString());
}

void SubtitleDocument::replaceText(const QString& text)
{
    QTextCursor cursor(&document_);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

void SubtitleDocument::load(const QByteArray& bytes)
{
    const DecodedText decoded = DecodeSubtitleBytes(bytes);
    encoding_ = decoded.encoding;
    const QString normalised = NormaliseLineBreaks(decoded.text);
    if (normalised != text())
        replaceText(normalised);
}

void SubtitleDocument::clearWithoutChange()
{
    quiet_ = true;
    document_.clear();
    quiet_ = false;
    // The next video's file is a new one, and new files are UTF-8.
    encoding_ = TextEncoding::Utf8;
}

QByteArray SubtitleDocument::bytes()
{
    return EncodeSubtitleText(text(), encoding_);
}
