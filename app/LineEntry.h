#pragma once

#include <QPlainTextEdit>

// The line being typed: one line of text, or more where a break is put in
// ('\n' between them), wrapped and grown to show all of it (up to a few
// rows, then it scrolls). Enter belongs to whoever commits the line; a line
// break pasted in becomes a blank, and a NUL is left out.
class LineEntry : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LineEntry(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // The caret at its end, as a typist expects.
    void setText(const QString& text);
    void insert(const QString& text) { insertPlainText(text); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void lineChanged(const QString& text);
    // Text pasted or dropped held NUL characters, which were left out.
    void nulsDropped();

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    int heightFor(int rows) const;
    void fitRows();
};
