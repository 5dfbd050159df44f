#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DocumentText;
class DocumentView;

// Tells a screen reader of each change of a DocumentView's text, caret and
// selection as it happens. Nothing is read or copied while no assistive
// technology listens, or while the view is hidden.
class DocumentViewAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit DocumentViewAnnouncer(DocumentView* view);

    // Called before the view connects to `text` itself, so that a change is
    // told before the caret that moved with it.
    void follow(DocumentText* text);

private:
    bool heard() const;
    void keepRemoved(qsizetype position, qsizetype removed);
    void announceEdit(qsizetype position, qsizetype removed, qsizetype added);
    void announceCaret();

    DocumentView* view_;
    QPointer<DocumentText> text_;
    // What the edit under way removes, as shown.
    QString removed_;
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
};
