#pragma once

#include "SubtitleFile.h"

#include <QString>
#include <functional>

class QPlainTextEdit;

// The subtitle document: the text of the memo that shows it. The memo keeps
// lines as blocks; text() gives them joined by CR LF. Every change made here
// is one change of the memo (one textChanged), which the window saves.
class SubtitleDocument {
public:
    explicit SubtitleDocument(QPlainTextEdit& memo);

    QString text() const;
    bool isEmpty() const;
    bool endsWithLineBreak() const;

    // After a CR LF (or into the empty text): line + CR LF; otherwise
    // CR LF + line.
    void appendLine(const QString& line);

    // Number line, time line, text line, empty line: four changes. The text
    // line is asked for after the time line is in; if that throws, the cue
    // ends there and the failure passes on.
    void appendCue(int number, const QString& start, const QString& end,
                   const std::function<QString()>& textLine);

    // The whole text in one change; the caret ends at the end of the text.
    void replaceText(const QString& text);

    // Emptying that is not a change: no textChanged, so nothing is saved.
    // The encoding goes back to UTF-8, as for any new file.
    void clearWithoutChange();

    TextEncoding encoding() const { return encoding_; }
    void setEncoding(TextEncoding encoding) { encoding_ = encoding; }

    // The text encoded for the file (the encoding may fall back to UTF-8).
    QByteArray bytes();

private:
    QPlainTextEdit& memo_;
    TextEncoding encoding_ = TextEncoding::Utf8;
};
