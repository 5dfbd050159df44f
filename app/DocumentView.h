#pragma once

#include "document/DocumentText.h"
#include "document/SrtReader.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextLayout>
#include <algorithm>
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DocumentViewAnnouncer;
class QMenu;
class QPainter;

// Shows and edits a DocumentText it does not own. Only the lines on screen,
// and those the caret passes through, are ever laid out, so a text of a
// million lines is shown as fast as a short one.
class DocumentView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool tabChangesFocus READ tabChangesFocus WRITE setTabChangesFocus)

public:
    explicit DocumentView(QWidget* parent = nullptr);

    // Not owned; nullptr shows nothing. The caret goes to the start.
    void setText(DocumentText* text);
    DocumentText* text() const;

    qsizetype caretPosition() const { return caret_; }
    qsizetype anchorPosition() const { return anchor_; }
    qsizetype selectionStart() const { return std::min(anchor_, caret_); }
    qsizetype selectionEnd() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    // Lines are separated by '\n'.
    QString selectedText() const;

    void setCaret(qsizetype position);
    void setSelection(qsizetype anchor, qsizetype position);

    // Replaces the selection, read-only or not; "\r\n", "\n" and "\r" start lines.
    void insertText(const QString& text);

    // In viewport coordinates.
    QRect caretRect(qsizetype position) const;
    qsizetype positionAt(const QPoint& viewportPoint) const;
    // The text of the wrapped row that holds `position`.
    QString displayLineAt(qsizetype position) const;

    void centerCaret();
    void ensureCaretVisible();

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    // Off: Tab is typed into the text.
    void setTabChangesFocus(bool changes) { tabChangesFocus_ = changes; }
    bool tabChangesFocus() const { return tabChangesFocus_; }

    // Every row of each given position's line is painted in `color`, edge to edge.
    void setLineMarks(const std::vector<qsizetype>& positions, const QColor& color);
    // Where the marks are now: they move with edits as the caret does.
    const std::vector<qsizetype>& lineMarks() const { return markedPositions_; }

    // Underlined as misspelt, ascending; they move with edits as the caret does.
    void setMisspelt(std::vector<TextSpan> words);
    const std::vector<TextSpan>& misspelt() const { return misspelt_; }

    int documentMargin() const { return DocumentMargin; }

    qsizetype firstShownPosition() const;
    // Where the last row shown ends.
    qsizetype lastShownPosition() const;

    // Undo, Redo, Cut, Copy, Paste, Delete and Select All; the caller owns it.
    QMenu* createStandardContextMenu();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void caretMoved();
    // Text pasted, dropped or composed held NUL characters, which were left out.
    void nulsDropped();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    static constexpr int DocumentMargin = 4;

    // One wrapped row of one line.
    struct Row {
        qsizetype line = 0;
        int row = 0;
        friend auto operator<=>(const Row&, const Row&) = default;
    };

    enum class Move {
        PreviousChar,
        NextChar,
        PreviousWord,
        NextWord,
        PreviousRow,
        NextRow,
        RowStart,
        RowEnd,
        DocumentStart,
        DocumentEnd,
        PreviousPage,
        NextPage,
    };

    struct KeyCommand {
        enum class Kind {
            Move,
            SelectAll,
            Copy,
            Cut,
            Paste,
            Undo,
            Redo,
            DeletePrevious,
            DeleteNext,
            DeletePreviousWord,
            DeleteNextWord,
            NewLine,
            Type,
        };
        Kind kind;
        Move move = Move::NextChar;
        bool extend = false;
        QString text = {};
        bool edits() const;
    };

    // Text being composed by an input method: shown at `position`, not in the text.
    struct Preedit {
        qsizetype position = 0;
        QString text;
        int cursor = 0;
        bool cursorVisible = true;
        QList<QTextLayout::FormatRange> formats;
    };

    void detach();
    void onEdited(qsizetype position, qsizetype removed, qsizetype added);
    void onRestored(qsizetype caret, qsizetype anchor);
    void shiftLayouts(qsizetype firstLine, qsizetype lastOldLine, qsizetype lineShift);
    bool followEdit(qsizetype firstLine, qsizetype lastOldLine, qsizetype lineShift);
    void repaintEdit(qsizetype firstLine, qsizetype lastNewLine, qsizetype lineShift, std::optional<qreal> oldHeight);
    void replaceSelection(const QString& text, DocumentText::EditKind kind);
    QString insertable(QString text);
    void removeTo(qsizetype position);

    qreal textWidth() const;
    qreal guessedRowHeight() const;
    QTextLayout& layoutOf(qsizetype line) const;
    std::unique_ptr<QTextLayout> makeLayout(qsizetype line) const;
    void pruneLayouts(qsizetype firstKept, qsizetype lastKept) const;
    qreal lineHeight(qsizetype line) const;
    int rowCount(qsizetype line) const;
    QTextLine textLine(Row row) const;
    qreal rowHeight(Row row) const;
    std::optional<Row> previousRow(Row row) const;
    std::optional<Row> nextRow(Row row) const;
    Row lastRow() const;
    Row rowOf(qsizetype position) const;
    qreal lineTopY(qsizetype line) const;
    qreal rowTopY(Row row) const;
    Row rowAtY(qreal y) const;
    qsizetype positionInRow(Row row, qreal x) const;
    qsizetype rowStart(Row row) const;
    qsizetype rowEnd(Row row, bool beforeBreak) const;
    qsizetype lastShownLine() const;
    bool holdsPreedit(qsizetype line) const;
    int toLayout(qsizetype line, qsizetype inLine) const;
    qsizetype fromLayout(qsizetype line, int inLayout) const;

    void setTop(Row top);
    void scrollByRows(int rows);
    Row topForBottom(Row bottom) const;
    void updateScrollRange();
    void syncScrollBar();
    int pageRows() const;

    qsizetype clamped(qsizetype position) const;
    void moveCaret(qsizetype anchor, qsizetype position);
    qsizetype stepped(qsizetype position, bool forward, QTextLayout::CursorMode mode) const;
    bool readsRightToLeft(qsizetype position) const;
    qsizetype byCharacter(qsizetype position, bool rightward) const;
    qsizetype byRows(qsizetype position, int rows, std::optional<qreal>& columnX) const;
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;
    qsizetype movedPosition(Move move, std::optional<qreal>& columnX) const;
    void moveBy(Move move, bool extend);
    void selectAll();
    void offerSelection() const;
    void copy() const;
    void cut();
    void paste();
    void undo();
    void redo();
    bool isMarked(qsizetype line) const;

    std::optional<KeyCommand> commandFor(const QKeyEvent& event) const;
    void run(const KeyCommand& command);
    void setPreedit(std::optional<Preedit> preedit);
    void dragTo(const QPoint& viewportPoint);
    bool holdsDrag(qsizetype position) const;
    void startTextDrag();
    bool acceptsDrop(const QDropEvent& event) const;

    void paintLine(QPainter& painter, qsizetype line, const QRectF& bounds, const QRect& area) const;
    QList<QTextLayout::FormatRange> misspeltIn(qsizetype line) const;
    bool caretShown() const;
    void restartBlink();
    void updateCaret();

    QPointer<DocumentText> text_;
    DocumentViewAnnouncer* announcer_;
    // The text's line count before its last edit.
    qsizetype lineCount_ = 0;

    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    // Up and Down keep to the x where a run of them began.
    std::optional<qreal> columnX_;

    Row top_;
    // The top that shows the last row at the bottom.
    Row maxTop_;
    bool syncingScrollBar_ = false;
    int wheelRemainder_ = 0;

    mutable std::map<qsizetype, std::unique_ptr<QTextLayout>> layouts_;
    mutable qreal layoutWidth_ = -1;

    std::optional<Preedit> preedit_;
    std::vector<qsizetype> markedPositions_;
    QColor markColor_;
    std::vector<TextSpan> misspelt_;
    bool readOnly_ = false;
    bool tabChangesFocus_ = false;

    bool dragging_ = false;
    QElapsedTimer lastDoubleClick_;
    QPoint doubleClickPoint_;
    QPoint dragPoint_;
    // A press on the selection: a drag of it once the mouse moves far enough.
    std::optional<QPoint> pressedInSelection_;
    // While the selection is being dragged; it follows edits.
    std::optional<std::pair<qsizetype, qsizetype>> draggedFrom_;
    bool movedWithin_ = false;
    std::optional<qsizetype> dropPosition_;
    QBasicTimer dragScrollTimer_;
    QBasicTimer blinkTimer_;
    bool blinkOn_ = true;
};
