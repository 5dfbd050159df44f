#include "document/SubtitleDocument.h"

#include "document/FileMarks.h"
#include "document/SubtitleText.h"
#include "document/Utf8FileBytes.h"

#include <QScopeGuard>

#include <algorithm>

SubtitleDocument::SubtitleDocument()
{
    QObject::connect(&text_, &DocumentText::edited, [this](qsizetype position, qsizetype removed, qsizetype added) {
        followEdit(position, removed, added);
    });
    QObject::connect(&text_, &DocumentText::changed, [this] {
        if (changeListener_)
            changeListener_();
    });
}

void SubtitleDocument::followEdit(qsizetype position, qsizetype removed, qsizetype added)
{
    if (unchecked_) {
        const auto moved = [&](qsizetype at) {
            return at <= position ? at : at < position + removed ? position : at + added - removed;
        };
        unchecked_ = std::pair(std::min(moved(unchecked_->first), position),
                               std::max(moved(unchecked_->second), position + added));
    } else if (added > 0) {
        unchecked_ = std::pair(position, position + added);
    }
    const QString& raw = text_.text();
    if (position == 0 && added == raw.size()) {
        if (auto lines = std::exchange(fileLines_, nullptr))
            replica_.replaceAllWith(std::move(lines));
        else
            replica_.replaceAll(raw);
        if (rawChangeListener_)
            rawChangeListener_(0, -1, int(raw.size()));
        return;
    }
    replica_.replace(position, removed, raw.sliced(position, added));
    if (rawChangeListener_)
        rawChangeListener_(int(position), int(removed), int(added));
}

// A file whose lines all end alike, without separator characters, has no
// marks: a keystroke's save stays one pass over the text.
QString SubtitleDocument::text() const
{
    QString text = text_.text();
    const auto real = form_.hasStandIns() ? RealStandInsOf(text_, form_) : std::vector<qsizetype>();
    form_.toFile(text, oddLineBreaks(), real);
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
        const qsizetype start = TailStart(text_.text(), size);
        QString tail = text_.text().sliced(start);
        tail.replace(QChar::ParagraphSeparator, u'\n');
        CueTimes times = FindLastCueTimes(tail);
        if (start == 0 || times != CueTimes{NoTimeText, NoTimeText})
            return times;
    }
}

bool SubtitleDocument::isEmpty() const
{
    return text_.isEmpty();
}

bool SubtitleDocument::endsWithLineBreak() const
{
    return !text_.isEmpty() && text_.text().back() == DocumentText::Separator;
}

// Outside a group of its own the line joins the caller's. No marks: the
// new line takes the usual line break.
void SubtitleDocument::appendLine(const QString& line)
{
    const bool atLineStart = isEmpty() || endsWithLineBreak();
    text_.replace(text_.size(), 0, atLineStart ? line + DocumentText::Separator : DocumentText::Separator + line);
}

void SubtitleDocument::appendCue(int number, const QString& start, const QString& end,
                                 const std::function<QString()>& textLine, TimeLineForm form)
{
    // One group: one change, so the file is saved once, with the whole cue.
    text_.beginGroup();
    const auto endGroup = qScopeGuard([this] { text_.endGroup(); });
    appendLine(QString::number(number));
    appendLine(TimeLine(start, end, form));
    appendLine(textLine());
    appendLine(QString());
}

void SubtitleDocument::replaceText(const QString& text)
{
    replaceHeldText(form_.toDocument(text, text_.text()));
}

void SubtitleDocument::replaceHeldText(const FileTextForm::Held& held)
{
    text_.replace(0, text_.size(), held.text, DocumentText::EditKind::Other, FileMarksOf(held));
}

void SubtitleDocument::load(const QByteArray& bytes)
{
    DecodedText decoded = DecodeSubtitleBytes(bytes);
    encoding_ = decoded.encoding;
    const QString& current = text_.text();
    form_ = FileTextForm::Of(decoded.text);
    const FileTextForm::Held held = form_.toDocument(std::move(decoded.text), current);
    if (held.text == current && held.oddBreaks == oddLineBreaks() && held.realStandIns.empty())
        return;
    // Into an empty document the file is no edit to undo: undoing it would
    // leave nothing to edit.
    const bool opening = current.isEmpty();
    if (opening)
        text_.setUndoEnabled(false);
    fileLines_ = fileLinesLater(bytes);
    replaceHeldText(held);
    fileLines_ = nullptr;
    if (opening)
        text_.setUndoEnabled(true);
    // Read in that encoding, the text fits it.
    unchecked_.reset();
}

// Decoded again on the replica's thread rather than copied from the text
// the document holds: a key typed right after opening would otherwise find
// that text still shared, and copy all of it. Plain UTF-8 decodes the same
// on any thread; other files are copied as every other text is.
std::function<QString()> SubtitleDocument::fileLinesLater(const QByteArray& bytes) const
{
    if (encoding_ != TextEncoding::Utf8 || form_.hasStandIns())
        return nullptr;
    return [bytes] { return FileLines(QString::fromUtf8(bytes)); };
}

void SubtitleDocument::clearWithoutChange()
{
    text_.clear();
    // The next video's file is a new one, and new files are UTF-8 with CR LF.
    encoding_ = TextEncoding::Utf8;
    form_ = FileTextForm();
    unchecked_.reset();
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
    return text_.marks().empty() ? std::vector<OddLineBreak>() : OddLineBreaksOf(text_);
}

// A character that does not fit makes the file UTF-8 from now on.
bool SubtitleDocument::encodingHoldsNewText()
{
    const auto span = std::exchange(unchecked_, std::nullopt);
    if (!span || encoding_.isUnicode())
        return true;
    // Whole lines, so that a character is checked beside its neighbours in the file.
    const qsizetype from = text_.lineStart(text_.lineAt(span->first));
    const qsizetype to = text_.lineEnd(text_.lineAt(span->second));
    QString added = text_.text().sliced(from, to - from);
    added.replace(DocumentText::Separator, u'\n');
    if (EncodingHolds(encoding_, added))
        return true;
    encoding_ = TextEncoding::Utf8;
    return false;
}

QByteArray SubtitleDocument::bytes()
{
    unchecked_.reset();
    if (!encodesStraightFromRawText())
        return EncodeSubtitleText(text(), encoding_);
    QByteArray& buffer = saveBuffers_[std::exchange(nextSaveBuffer_, 1 - nextSaveBuffer_)];
    EncodeRawTextAsUtf8(buffer, byteOrderMark(), text_.text(), form_.lineBreak(), oddLineBreaks());
    return buffer;
}

std::function<QByteArray()> SubtitleDocument::bytesLater()
{
    encodingHoldsNewText();
    if (!encodesStraightFromRawText()) {
        auto real = form_.hasStandIns() ? RealStandInsOf(text_, form_) : std::vector<qsizetype>();
        return [lines = linesLater(), form = form_, oddBreaks = oddLineBreaks(), real = std::move(real),
                encoding = encoding_]() mutable {
            QString text = lines.get();
            text.replace(u'\n', DocumentText::Separator);
            form.toFile(text, oddBreaks, real);
            return EncodeSubtitleText(text, encoding);
        };
    }
    return [lines = linesLater(), bom = byteOrderMark(), lineBreak = form_.lineBreak(), oddBreaks = oddLineBreaks()] {
        QByteArray bytes;
        EncodeRawTextAsUtf8(bytes, bom, lines.get(), lineBreak, oddBreaks, u'\n');
        return bytes;
    };
}
