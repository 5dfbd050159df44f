#pragma once

#include "document/CueBlocks.h"

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <vector>

// The document's cues, read once per change for everyone who shows them (the
// preview, the audio strip), off the GUI thread: reading a long document on
// every typed character would eat the time a keystroke has. The reading
// starts after the change has been handled (and saved); changes that come
// while one runs are read together once it ends, and only cues that are up
// to date are announced.
class CueReader : public QObject {
    Q_OBJECT
public:
    // `text` gives the document's text when a reading starts.
    CueReader(std::function<QString()> text, QObject* parent = nullptr);

    void documentChanged();
    const std::vector<SrtCue>& cues() const { return cues_; }

signals:
    void cuesRead();

private:
    void start();
    void finished();

    std::function<QString()> text_;
    QFutureWatcher<std::vector<SrtCue>> watcher_;
    bool reading_ = false;        // until its end is handled here, not just on the thread
    bool startPosted_ = false;
    bool changedSince_ = false;
    std::vector<SrtCue> cues_;
};
