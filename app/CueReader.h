#pragma once

#include "document/CueBlocks.h"

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <vector>

// The document's cues, read off the GUI thread: reading a long document on
// every typed character would eat the time a keystroke has. Changes that
// come while a reading runs are read together once it ends.
class CueReader : public QObject {
    Q_OBJECT
public:
    // `text` gives the document's text when a reading starts.
    CueReader(std::function<QString()> text, QObject* parent);

    void documentChanged();
    const std::vector<SrtCue>& cues() const { return cues_; }

signals:
    void cuesRead();

private:
    void start();
    void finished();

    std::function<QString()> text_;
    QFutureWatcher<std::vector<SrtCue>> reading_;
    bool changedSince_ = false;
    std::vector<SrtCue> cues_;
};
