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
    // What was last looked at: the index's revision and the shown positions.
    struct Looked {
        quint64 revision = 0;
        qsizetype from = 0;
        qsizetype to = -1;
        bool operator==(const Looked&) const = default;
    };
    void underlineShownWords();
    // Before a paint: the rows about to show may not be the ones looked at,
    // when the view was laid out anew with no scroll or resize to tell.
    void underlineIfOtherRowsShow();
    Looked shownNow() const;
    bool showMenu(const QContextMenuEvent& event);

    DocumentView* view_;
    const CueIndexer& indexer_;
    Spelling& spelling_;
    Looked looked_;
};
