#pragma once

#include <QAccessibleWidget>
#include <utility>

class DocumentView;

// What a screen reader reads and edits of a DocumentView: the text as shown,
// a "\n" between lines. Every question reads only the piece it asks for, so
// a file of 200,000 cues answers as fast as a short one.
class DocumentViewAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
public:
    explicit DocumentViewAccessible(DocumentView* view);

    // Qt asks this class for every DocumentView from then on.
    static void install();

    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    using Range = std::pair<int, int>;

    DocumentView* view() const;
    bool editable() const;
    // The character, word, sentence or line holding `offset`; empty past the end.
    Range itemAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    Range lineRange(int offset) const;
    QString answer(Range range, int* startOffset, int* endOffset) const;
};
