#include "document/SubtitleDocument.h"

#include "document/BlockLineBreaks.h"
#include "document/RealStandIns.h"
#include "document/SubtitleText.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>

SubtitleDocument::SubtitleDocument()
{
    QObject::connect(&document_, &QTextDocument::contentsChanged, [this] {
        if (!quiet_ && changeListener_)
            changeListener_();
    });
}

// toRawText, not toPlainText: the latter turns non-breaking spaces into
// spaces, which would change the bytes of a file saved unchanged. A file
// whose lines all end alike, without separator characters, never has its
// formats read: a keystroke's save stays one pass over the text.
QString SubtitleDocument::text() const
{
    QString text = document_.toRawText();
    const auto oddBreaks = nextLineId_ > 0 ? OddLineBreaksOf(document_) : std::vector<OddLineBreak>();
    const auto real = form_.hasStandIns() ? RealStandInsOf(document_, form_) : std::vector<qsizetype>();
    form_.toFile(text, oddBreaks, real);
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

// Outside an edit block of its own the line joins the caller's. A plain
// block format: the new line takes the usual line break.
void SubtitleDocument::appendLine(const QString& line)
{
    const bool atLineStart = isEmpty() || endsWithLineBreak();
    QTextCursor cursor(&document_);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (atLineStart) {
        cursor.insertText(line);
        cursor.insertBlock(QTextBlockFormat());
    } else {
        cursor.insertBlock(QTextBlockFormat());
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
    replaceHeldText(form_.toDocument(text, document_.toRawText()));
}

// The first block keeps its plain format, and every block inserted copies it.
void SubtitleDocument::replaceHeldText(const FileTextForm::Held& held)
{
    QTextCursor cursor(&document_);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(held.text, QTextCharFormat());
    MarkOddLineBreaks(document_, held.oddBreaks, nextLineId_);
    MarkRealStandIns(document_, held.realStandIns);
    cursor.endEditBlock();
}

void SubtitleDocument::load(const QByteArray& bytes)
{
    const DecodedText decoded = DecodeSubtitleBytes(bytes);
    encoding_ = decoded.encoding;
    const QString current = document_.toRawText();
    form_ = FileTextForm::Of(decoded.text);
    const FileTextForm::Held held = form_.toDocument(decoded.text, current);
    if (held.text != current || held.oddBreaks != OddLineBreaksOf(document_) || !held.realStandIns.empty())
        replaceHeldText(held);
}

void SubtitleDocument::clearWithoutChange()
{
    quiet_ = true;
    document_.clear();
    quiet_ = false;
    // The next video's file is a new one, and new files are UTF-8 with CR LF.
    encoding_ = TextEncoding::Utf8;
    form_ = FileTextForm();
    nextLineId_ = 0;
}

QByteArray SubtitleDocument::bytes()
{
    return EncodeSubtitleText(text(), encoding_);
}
