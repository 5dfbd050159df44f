#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <deque>
#include <vector>

// The document's text, a U+2029 between lines, with an index of where each
// line starts, marks that move with the characters they sit on, and the
// undo history. Only what is on screen is ever laid out, so a text of a
// million lines opens as fast as it is read.
class DocumentText : public QObject {
    Q_OBJECT

public:
    static constexpr QChar Separator = QChar::ParagraphSeparator;

    // A mark sits on the character at `position` and goes with it: shifted
    // by edits before it, dropped when its character is removed, brought
    // back by undo. `kind` means what the owner of the text says it means.
    struct Mark {
        qsizetype position;
        std::uint8_t kind;
        friend bool operator==(const Mark&, const Mark&) = default;
    };

    // How an edit joins the undo step before it: characters typed one after
    // another are undone together, as are characters deleted one by one.
    enum class EditKind { Other, Typing, Deleting };

    explicit DocumentText(QObject* parent = nullptr);

    // `text` as it is shown and copied out: a "\n" where a line ends.
    static QString withLineBreaks(QStringView text);

    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }
    bool isEmpty() const { return text_.isEmpty(); }

    // Always at least one line; the text after the last separator is a line.
    qsizetype lineCount() const { return qsizetype(starts_.size()); }
    qsizetype lineStart(qsizetype line) const;
    // Where the line's separator is, or size() for the last line.
    qsizetype lineEnd(qsizetype line) const;
    QStringView line(qsizetype line) const;
    // The line holding `position` (a separator belongs to the line it ends);
    // quickest when `notBefore`, a line at or before it, is close.
    qsizetype lineAt(qsizetype position, qsizetype notBefore = 0) const;

    // `removed` characters at `position` give way to `inserted`; a U+2029 in
    // it starts a new line. `insertedMarks` count from `position`. Outside a
    // group this is a change and an undo step of its own. `removedSelected`:
    // the removed characters were the selection, which undo selects again.
    void replace(qsizetype position, qsizetype removed, const QString& inserted, EditKind kind = EditKind::Other,
                 const std::vector<Mark>& insertedMarks = {}, bool removedSelected = false);

    // Edits between the outermost begin and end are one change and one undo step.
    void beginGroup();
    void endGroup();

    // Ascending by position.
    const std::vector<Mark>& marks() const { return marks_; }

    bool canUndo() const { return !undoSteps_.empty(); }
    bool canRedo() const { return !redoSteps_.empty(); }
    void undo();
    void redo();
    // Off: edits are not kept for undo, and the history is emptied.
    void setUndoEnabled(bool enabled);
    // The oldest steps are let go once the history holds more text than
    // this (in bytes); the newest step is always kept.
    static constexpr qsizetype DefaultUndoMemory = 64 * 1024 * 1024;
    void setUndoMemory(qsizetype bytes);

    // Empties the text and the history. It is edited(), but not changed().
    void clear();

signals:
    // Just before each replacement, while the characters it removes are still there.
    void aboutToEdit(qsizetype position, qsizetype removed);
    // Each replacement as soon as it is in, groups' ones one by one.
    void edited(qsizetype position, qsizetype removed, qsizetype added);
    // Once per change, after its last edited().
    void changed();
    // After an undo or redo: where the caret belongs, at the end of what it
    // brought back; `anchor` differs where that is selected again.
    void restored(qsizetype caret, qsizetype anchor);
    void undoAvailable(bool available);
    void redoAvailable(bool available);

private:
    struct Edit {
        qsizetype position;
        QString removed;
        QString inserted;
        std::vector<Mark> removedMarks;
        std::vector<Mark> insertedMarks;
    };
    struct Step {
        std::vector<Edit> edits;
        EditKind kind = EditKind::Other;
        bool removedSelected = false;
        qsizetype bytes() const;
    };

    Edit editOf(qsizetype position, qsizetype removed, const QString& inserted,
                const std::vector<Mark>& insertedMarks) const;
    void apply(qsizetype position, qsizetype removed, const QString& inserted, const std::vector<Mark>& insertedMarks);
    void updateLineStarts(qsizetype position, QStringView removed, QStringView inserted);
    void flushPendingShift() const;
    void updateMarks(qsizetype position, qsizetype removed, qsizetype added, const std::vector<Mark>& insertedMarks);
    void record(Edit edit, EditKind kind, bool removedSelected);
    void keepUndoWithinMemory();
    bool joinsLastStep(const Edit& edit, EditKind kind) const;
    void replay(std::deque<Step>& from, std::deque<Step>& to, bool backwards);
    void announceHistory(bool couldUndo, bool couldRedo);

    QString text_;
    // Lines after pendingLine_ start pendingShift_ later than starts_ says:
    // typing within one line shifts the rest once, when an edit goes elsewhere.
    mutable std::vector<qsizetype> starts_{0};
    mutable qsizetype pendingLine_ = 0;
    mutable qsizetype pendingShift_ = 0;
    std::vector<Mark> marks_;
    std::deque<Step> undoSteps_;
    std::deque<Step> redoSteps_;
    qsizetype undoMemory_ = DefaultUndoMemory;
    Step group_;
    int groupDepth_ = 0;
    bool groupChanged_ = false;
    bool undoEnabled_ = true;
};
