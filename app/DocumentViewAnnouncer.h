#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <optional>

class DocumentText;
class DocumentView;

// Tells a screen reader of each change of a DocumentView's text, caret and
// selection as it happens: a change of several edits (a dragged text's move,
// an appended cue, their undo) as one, and the caret after the change it
// moved with. Nothing is read or
// copied while no assistive technology listens, or while the view is hidden.
class DocumentViewAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit DocumentViewAnnouncer(DocumentView* view);

    void follow(DocumentText* text);

private:
    // The stretch the change under way has touched so far, where it lies
    // now, and what it held before, in pieces.
    struct Change {
        qsizetype from;
        qsizetype to;
        std::deque<QString> before;
    };

    bool heard() const;
    void keepRemoved(qsizetype position, qsizetype removed);
    void noteEdit(qsizetype removed, qsizetype added);
    void announceChange();
    void announceCaret();
    void tellCaret();

    DocumentView* view_;
    QPointer<DocumentText> text_;
    std::optional<Change> change_;
    bool announceQueued_ = false;
    // The caret and anchor last told.
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
};
