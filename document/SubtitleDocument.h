#pragma once

#include "document/FileTextForm.h"
#include "document/SubtitleFile.h"
#include "document/SubtitleText.h"
#include "document/TextReplica.h"
#include "document/Timecode.h"

#include "document/DocumentText.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

// The subtitle document: the only copy of the subtitles in memory. A view
// shows and edits documentText(); each change made here or in the view (one
// typed character, one appended cue) reaches the change listener once.
class SubtitleDocument {
public:
    SubtitleDocument();
    SubtitleDocument(const SubtitleDocument&) = delete;
    SubtitleDocument& operator=(const SubtitleDocument&) = delete;

    void setChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }

    // Told each change of rawText() once it is in: where, how many characters
    // went and how many came. `removed` is -1 when the whole text is new.
    void setRawChangeListener(std::function<void(int, int, int)> listener) { rawChangeListener_ = std::move(listener); }

    DocumentText& documentText() { return text_; }
    const DocumentText& documentText() const { return text_; }

    // The lines joined by their line breaks: a loaded line keeps its own,
    // a new one gets the file's usual break (CR LF for a new file).
    QString text() const;
    // The text as the document holds it: a U+2029 between lines, and
    // stand-ins for the file's separator characters.
    const QString& rawText() const { return text_.text(); }
    // rawText() as it is now with a '\n' for each U+2029, for another thread
    // to wait for: taking it shares nothing with the text edited here.
    std::shared_future<QString> linesLater() { return replica_.text(); }
    // FindLastCueTimes of text(), read from the end of the raw text only.
    CueTimes lastCueTimes() const;
    bool isEmpty() const;
    bool endsWithLineBreak() const;

    // After a line break (or into the empty text): line + line break;
    // otherwise line break + line. One change.
    void appendLine(const QString& line);

    // Number line, time line, text line and empty line as one change. The
    // text line is asked for after the time line is in; if that throws, the
    // cue ends there (still one change) and the failure passes on. The time
    // line is written in `form`.
    void appendCue(int number, const QString& start, const QString& end,
                   const std::function<QString()>& textLine,
                   TimeLineForm form = TimeLineForm::Colon);

    // The whole text (any line breaks) in one change, kept in the undo history.
    void replaceText(const QString& text);

    // A file's bytes decoded, its encoding and each line's break kept for
    // saving; new lines get the break it uses most. No change when the text
    // is already the document's.
    void load(const QByteArray& bytes);

    // Emptying that is not a change: nothing is saved. The encoding goes
    // back to UTF-8 and the line break to CR LF, as for any new file.
    void clearWithoutChange();

    TextEncoding encoding() const { return encoding_; }
    void setEncoding(TextEncoding encoding) { encoding_ = encoding; }

    // The text encoded for the file (the encoding may fall back to UTF-8).
    QByteArray bytes();
    // bytes() of the text as it is now, made when called, on another thread,
    // from linesLater(). Only what was put in since the last bytes is checked
    // here against the file's encoding.
    std::function<QByteArray()> bytesLater();

private:
    bool encodesStraightFromRawText() const;
    QByteArrayView byteOrderMark() const;
    std::vector<OddLineBreak> oddLineBreaks() const;
    void followEdit(qsizetype position, qsizetype removed, qsizetype added);
    bool encodingHoldsNewText();
    void replaceHeldText(const FileTextForm::Held& held);
    std::function<QString()> fileLinesLater(const QByteArray& bytes) const;

    DocumentText text_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    // The span of the raw text put in since its encoding was last checked.
    std::optional<std::pair<qsizetype, qsizetype>> unchecked_;
    FileTextForm form_;
    std::function<void()> changeListener_;
    std::function<void(int, int, int)> rawChangeListener_;
    TextReplica replica_;
    // How the replica makes its own copy of a file being loaded.
    std::function<QString()> fileLines_;
    QByteArray saveBuffers_[2];
    int nextSaveBuffer_ = 0;
};
