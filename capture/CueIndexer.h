#pragma once

#include "delivery/CueIndex.h"
#include "document/SrtReader.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <future>
#include <memory>
#include <optional>

// The document's cue index, made once per change off the GUI thread for
// everyone who shows cues or their problems (the preview, the audio strip,
// the problems list, the document's marks) and for the commands that work on
// every cue: reading and checking a long document on every typed character
// would eat the time a keystroke has. Each index goes on from the last one,
// reading and checking again only around what changed. A reading starts
// after the change has been handled (and saved); changes that come while one
// runs are read together once it ends, and only an index of the text as it
// is now is announced.
class CueIndexer : public QObject {
    Q_OBJECT
public:
    // `lines` gives the document's raw text with a '\n' for each U+2029, as
    // it is when a reading starts, for the reading's thread to wait for.
    // `rules` and `fps` are asked at the start of each reading.
    CueIndexer(std::function<std::shared_future<QString>()> lines, std::function<RuleSet()> rules,
               std::function<double()> fps, QObject* parent = nullptr);

    // Where the raw text changed, as SubtitleDocument tells it; `removed` is
    // -1 when the whole text is new.
    void textChanged(int position, int removed, int added);
    // The rules or the frame rate may have changed: the cues are checked again.
    void recheck();

    // The newest index announced; shared, never changed, so whoever goes on
    // working with it keeps it without copying it.
    std::shared_ptr<const CueIndex> latest() const { return latest_; }
    // Valid until the next indexed().
    const CueIndex& index() const { return *latest_; }
    // index() is of the text as it is now: no change waits to be read.
    bool isCurrent() const { return !behind(); }
    // The index of the text as it is now, waited for when a reading is
    // still to come or under way.
    std::shared_ptr<const CueIndex> upToDate();

signals:
    void indexed();

private:
    // What changed since the last reading, as one span of it.
    struct Change {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype added = 0;
    };
    struct Result {
        std::vector<TextSpan> unread;
        std::shared_ptr<const CueIndex> index;
    };
    bool behind() const { return reading_ || changed_; }
    void startLater();
    void start();
    void finished();

    std::function<std::shared_future<QString>()> lines_;
    std::function<RuleSet()> rules_;
    std::function<double()> fps_;
    QFutureWatcher<Result> watcher_;
    bool reading_ = false;        // until its end is handled here, not just on the thread
    bool startPosted_ = false;
    // Since the last reading started.
    bool changed_ = false;
    std::optional<Change> pending_;
    bool readAfresh_ = true;      // the whole text is new since then
    quint64 revision_ = 0;        // of the text: one more for each change
    // The last reading, which the next goes on from: its cues are those of
    // its index, so that a long document's cues are held once.
    std::vector<TextSpan> lastUnread_;
    std::shared_ptr<const CueIndex> last_ = std::make_shared<const CueIndex>();
    std::shared_ptr<const CueIndex> latest_ = std::make_shared<const CueIndex>();
    // A thread of its own, so that no reading waits behind other work.
    // Last, so that it waits for a reading before the rest goes.
    QThreadPool pool_;
};
