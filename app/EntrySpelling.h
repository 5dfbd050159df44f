#pragma once

#include <QSyntaxHighlighter>

class LineEntry;
class QContextMenuEvent;
class Spelling;

// Underlines the misspelt words of the line being typed, and puts
// suggestions and "add to dictionary" on the entry's right-click menu. The
// underlines are the layout's own formats, not the text's: typing and undo
// never see them.
class EntrySpelling : public QSyntaxHighlighter {
    Q_OBJECT
public:
    EntrySpelling(LineEntry* entry, Spelling& spelling);

    // A suggestion chosen: one undo step of the entry.
    void replaceWord(int position, int length, const QString& replacement);

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showMenu(const QContextMenuEvent& event);

    LineEntry* entry_;
    Spelling& spelling_;
};
