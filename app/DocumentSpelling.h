#pragma once

#include "document/SrtReader.h"

#include <QObject>
#include <optional>

class CueIndexer;
class DocumentView;
class QContextMenuEvent;
class Spelling;

// Underlines the misspelt words of the cue texts on screen in the document
// view, and puts suggestions and "add to dictionary" on its right-click menu.
// Only the rows on screen are looked at, after each reading of the cues, a
// scroll or a new size; each word is asked of the dictionary once.
class DocumentSpelling : public QObject {
    Q_OBJECT
public:
    DocumentSpelling(DocumentView* view, const CueIndexer& indexer, Spelling& spelling);

    // The underlined word that holds `position` (or ends there).
    std::optional<TextSpan> misspeltAt(qsizetype position) const;
    // A suggestion chosen: one change, saved once and undone by one Ctrl+Z.
    void replaceWord(TextSpan word, const QString& replacement);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void underlineShownWords();
    bool showMenu(const QContextMenuEvent& event);

    DocumentView* view_;
    const CueIndexer& indexer_;
    Spelling& spelling_;
};
