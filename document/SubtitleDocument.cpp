#include "document/SubtitleDocument.h"

#include "document/BlockLineBreaks.h"
#include "document/RealStandIns.h"
#include "document/SubtitleText.h"
#include "document/Utf8FileBytes.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

SubtitleDocument::SubtitleDocument()
{
    // A QTextDocument reports where it changed only once it has a layout; a
    // view puts its own in place of this one.
    document_.documentLayout();
    QObject::connect(&document_, &QTextDocument::contentsChange, [this](int position, int removed, int added) {
        followChange(position, removed, added);
    });
    QObject::connect(&document_, &QTextDocument::contentsChanged, [this] {
        if (!quiet_ && changeListener_)
            changeListener_();
    });
}

// The range Qt reports may be wider than what changed, and may count the
// separator after the last line; only characters that exist are taken. A
// count that does not add up reads the whole text again.
void SubtitleDocument::followChange(int position, int removed, int added)
{
    const qsizetype size = document_.characterCount() - 1;
    const qsizetype from = std::clamp<qsizetype>(position, 0, raw_.size());
    const qsizetype gone = std::clamp<qsizetype>(removed, 0, raw_.size() - from);
    const qsizetype come = std::clamp<qsizetype>(added, 0, size - from);
    if (raw_.size() - gone + come != size || (from == 0 && gone == raw_.size())) {
        raw_ = incoming_ && incoming_->size() == size ? *incoming_ : document_.toRawText();
        replica_.replaceAll(raw_);
        if (rawChangeListener_)
            rawChangeListener_(0, -1, int(raw_.size()));
        return;
    }
    QTextCursor cursor(&document_);
    cursor.setPosition(int(from));
    cursor.setPosition(int(from + come), QTextCursor::KeepAnchor);
    const QString came = cursor.selectedText();
    raw_.replace(from, gone, came);
    replica_.replace(from, gone, came);
    if (rawChangeListener_)
        rawChangeListener_(int(from), int(gone), int(come));
}

// toRawText, not toPlainText: the latter turns non-breaking spaces into
// spaces, which would change the bytes of a file saved unchanged. A file
// whose lines all end alike, without separator characters, never has its
// formats read: a keystroke's save stays one pass over the text.
QString SubtitleDocument::text() const
{
    QString text = raw_;
    const auto oddBreaks = nextLineId_ > 0 ? OddLineBreaksOf(document_) : std::vector<OddLineBreak>();
    const auto real = form_.hasStandIns() ? RealStandInsOf(document_, form_) : std::vector<qsizetype>();
    form_.toFile(text, oddBreaks, real);
    return text;
}

namespace {

bool IsBlankLine(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 32; });
}

// Where a tail of at least `size` characters may start: a line after a blank
// line, which opens a block in the tail as in the whole text.
qsizetype TailStart(QStringView raw, qsizetype size)
{
    if (size >= raw.size())
        return 0;
    qsizetype lineStart = raw.lastIndexOf(QChar::ParagraphSeparator, raw.size() - size);
    while (lineStart > 0) {
        const qsizetype above = raw.lastIndexOf(QChar::ParagraphSeparator, lineStart - 1);
        if (IsBlankLine(raw.sliced(above + 1, lineStart - above - 1)))
            return lineStart + 1;
        lineStart = above;
    }
    return 0;
}

}  // namespace

// A tail holding a cue gives the whole text's last cue; a growing tail finds
// one after a few steps however long the text is.
CueTimes SubtitleDocument::lastCueTimes() const
{
    for (qsizetype size = 64 * 1024;; size *= 4) {
        const qsizetype start = TailStart(raw_, size);
        QString tail = raw_.sliced(start);
        tail.replace(QChar::ParagraphSeparator, u'\n');
        CueTimes times = FindLastCueTimes(tail);
        if (start == 0 || times != CueTimes{NoTimeText, NoTimeText})
            return times;
    }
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
    replaceHeldText(form_.toDocument(text, raw_));
}

// The first block keeps its plain format, and every block inserted copies
// it. The text put in is the raw text: reading it back would take as long.
void SubtitleDocument::replaceHeldText(const FileTextForm::Held& held)
{
    incoming_ = &held.text;
    const auto taken = qScopeGuard([this] { incoming_ = nullptr; });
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
    const QString& current = raw_;
    form_ = FileTextForm::Of(decoded.text);
    const FileTextForm::Held held = form_.toDocument(decoded.text, current);
    if (held.text == current && held.oddBreaks == OddLineBreaksOf(document_) && held.realStandIns.empty())
        return;
    // Into an empty document the file is no edit to undo, and recording a
    // step for each of its lines would double the time and memory it takes.
    const bool opening = current.isEmpty();
    if (opening)
        document_.setUndoRedoEnabled(false);
    replaceHeldText(held);
    if (opening)
        document_.setUndoRedoEnabled(true);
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

// Most files are UTF-8 without separator characters: their bytes come
// straight from the raw text, into one of two buffers taken in turn, so that
// the one the last save left with the disk stamp is not written over.
bool SubtitleDocument::encodesStraightFromRawText() const
{
    using Form = TextEncoding::Form;
    const Form form = encoding_.form();
    return (form == Form::Utf8 || form == Form::Utf8WithBom) && !form_.hasStandIns();
}

QByteArrayView SubtitleDocument::byteOrderMark() const
{
    return encoding_.form() == TextEncoding::Form::Utf8WithBom ? QByteArrayView("\xEF\xBB\xBF") : QByteArrayView();
}

std::vector<OddLineBreak> SubtitleDocument::oddLineBreaks() const
{
    return nextLineId_ > 0 ? OddLineBreaksOf(document_) : std::vector<OddLineBreak>();
}

QByteArray SubtitleDocument::bytes()
{
    if (!encodesStraightFromRawText())
        return EncodeSubtitleText(text(), encoding_);
    QByteArray& buffer = saveBuffers_[std::exchange(nextSaveBuffer_, 1 - nextSaveBuffer_)];
    EncodeRawTextAsUtf8(buffer, byteOrderMark(), raw_, form_.lineBreak(), oddLineBreaks());
    return buffer;
}

std::function<QByteArray()> SubtitleDocument::bytesLater()
{
    if (!encodesStraightFromRawText())
        return [bytes = bytes()] { return bytes; };
    return [raw = rawTextLater(), bom = byteOrderMark(), lineBreak = form_.lineBreak(), oddBreaks = oddLineBreaks()] {
        QByteArray bytes;
        EncodeRawTextAsUtf8(bytes, bom, raw.get(), lineBreak, oddBreaks);
        return bytes;
    };
}
