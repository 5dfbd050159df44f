#pragma once

#include "document/CueBlocks.h"
#include "document/SrtReader.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

// The cues of one reading, and where each has its time line in the raw text
// as it was read. Shared, never changed: whoever goes on working with a
// reading (the problem checks) keeps it without copying it.
struct CueSnapshot {
    std::vector<SrtCue> cues;
    std::vector<qsizetype> timeLineBegins;
};

// The document's cues, read once per change for everyone who shows them (the
// preview, the audio strip), off the GUI thread: reading a long document on
// every typed character would eat the time a keystroke has. Each reading
// goes on from the last one, reading again only around what changed. It
// starts after the change has been handled (and saved); changes that come
// while one runs are read together once it ends, and only cues that are up
// to date are announced.
class CueReader : public QObject {
    Q_OBJECT
public:
    // `lines` gives the document's raw text with a '\n' for each U+2029, as
    // it is when a reading starts, for the reading's thread to wait for.
    CueReader(std::function<std::shared_future<QString>()> lines, QObject* parent = nullptr);

    // Where the raw text changed, as SubtitleDocument tells it; `removed` is
    // -1 when the whole text is new.
    void textChanged(int position, int removed, int added);
    // Valid until the next cuesRead().
    const std::vector<SrtCue>& cues() const { return latest_->cues; }
    // Where each of cues() has its time line in the raw text, as it was read.
    const std::vector<qsizetype>& timeLineBegins() const { return latest_->timeLineBegins; }
    std::shared_ptr<const CueSnapshot> latest() const { return latest_; }

signals:
    void cuesRead();

private:
    // What changed since the last reading, as one span of it.
    struct Change {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype added = 0;
    };
    struct Result {
        SrtReading reading;
        std::shared_ptr<const CueSnapshot> cues;
    };
    void start();
    void finished();

    std::function<std::shared_future<QString>()> lines_;
    QFutureWatcher<Result> watcher_;
    bool reading_ = false;        // until its end is handled here, not just on the thread
    bool startPosted_ = false;
    // Since the last reading started.
    bool changed_ = false;
    std::optional<Change> pending_;
    bool readAfresh_ = true;      // the whole text is new since then
    SrtReading lastReading_;
    // The cues of lastReading_: a reading takes those it does not read again from them.
    std::shared_ptr<const CueSnapshot> lastCues_ = std::make_shared<const CueSnapshot>();
    std::shared_ptr<const CueSnapshot> latest_ = std::make_shared<const CueSnapshot>();
    // A thread of its own, so that no reading waits behind other work.
    // Last, so that it waits for a reading before the rest goes.
    QThreadPool pool_;
};
