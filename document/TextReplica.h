#pragma once

#include <QString>
#include <QThreadPool>
#include <future>

// A copy of the document's raw text kept on a thread of its own, following
// each change in the order it came, with a line break ('\n') for each U+2029:
// the raw text holds no other line break, so every place in it is the same.
// Readings and background saves take their text from here: were they to
// share the text the GUI thread edits, the next keystroke would copy all of
// it, tens of megabytes in a large document; and as lines, the cue reader
// reads it without a copy of its own.
class TextReplica {
public:
    TextReplica();
    TextReplica(const TextReplica&) = delete;
    TextReplica& operator=(const TextReplica&) = delete;
    ~TextReplica();   // waits for the changes still to come in

    // The whole text is new. It is copied on the replica's thread, and
    // shared with the caller's until then.
    void replaceAll(const QString& text);
    // The whole text is new, made by `lines` on the replica's thread from
    // what the caller's text came from, so that the two share nothing.
    void replaceAllWith(std::function<QString()> lines);
    void replace(qsizetype position, qsizetype removed, const QString& added);
    // The text once every change told before this call is in; waiting for
    // it belongs on a thread other than the one that tells the changes.
    std::shared_future<QString> text();

private:
    void post(std::function<void()> task);

    QString text_;   // only ever touched on the pool's thread
    QThreadPool pool_;
};
