#include "capture/CueIndexer.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

CueIndexer::CueIndexer(std::function<std::shared_future<QString>()> lines, std::function<RuleSet()> rules,
                       std::function<double()> fps, QObject* parent)
    : QObject(parent)
    , lines_(std::move(lines))
    , rules_(std::move(rules))
    , fps_(std::move(fps))
{
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &CueIndexer::finished);
    pool_.setMaxThreadCount(1);
}

// Two changes in a row make one that spans both, in the text before the first.
void CueIndexer::textChanged(int position, int removed, int added)
{
    ++revision_;
    if (removed < 0) {
        readAfresh_ = true;
        pending_.reset();
    } else if (!readAfresh_ && !pending_) {
        pending_ = Change{position, removed, added};
    } else if (!readAfresh_) {
        const Change first = *pending_;
        const qsizetype begin = std::min<qsizetype>(first.position, position);
        const qsizetype endBetween = std::max<qsizetype>(first.position + first.added, position + removed);
        pending_ = Change{begin, endBetween - (first.added - first.removed) - begin,
                          endBetween + (added - removed) - begin};
    }
    startLater();
}

// A preference that is no rule (the playback speed) asks too: only rules or
// a rate that differ from the last index's are worth a reading.
void CueIndexer::recheck()
{
    if (!behind() && latest_->rules == rules_() && latest_->fps == fps_())
        return;
    startLater();
}

void CueIndexer::startLater()
{
    changed_ = true;
    if (reading_ || std::exchange(startPosted_, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        startPosted_ = false;
        if (!reading_ && changed_)
            start();
    }, Qt::QueuedConnection);
}

// The reading reads the replica's lines, where each U+2029 of the raw text is
// a line break of one character, so that a change's place is the same in
// both. It shares them rather than copying them: the replica copies them
// only if a change comes while the reading runs.
void CueIndexer::start()
{
    changed_ = false;
    reading_ = true;
    // Without a change of the text (new rules), the last reading is gone on from as it is.
    const std::optional<Change> change = readAfresh_ ? std::nullopt : std::optional(pending_.value_or(Change{}));
    readAfresh_ = false;
    pending_.reset();
    watcher_.setFuture(QtConcurrent::run(&pool_, [shared = lines_(), unread = std::move(lastUnread_),
                                                  last = std::move(last_), change, rules = rules_(), fps = fps_(),
                                                  revision = revision_]() mutable {
        const QString lines = std::exchange(shared, {}).get();
        std::vector<Cue> cues;
        if (change) {
            cues = last->cues;
            RereadAround(cues, unread, lines, change->position, change->removed, change->added);
        } else {
            unread.clear();
            cues = ReadCues(lines, &unread);
        }
        auto index = std::make_shared<CueIndex>(IndexCues(std::move(cues), rules, fps, *last));
        index->revision = revision;
        last.reset();
        return Result{std::move(unread), std::move(index)};
    }));
}

// Also called by upToDate() once it has waited: a signal of a reading already
// handled finds it so and does nothing.
void CueIndexer::finished()
{
    if (!reading_ || !watcher_.future().isFinished())
        return;
    reading_ = false;
    Result result;
    try {
        result = watcher_.future().takeResult();
    } catch (const std::exception& failure) {
        // The last index announced stays; the next change reads afresh.
        qWarning("The cues could not be indexed: %s", failure.what());
        last_ = std::make_shared<const CueIndex>();
        lastUnread_.clear();
        readAfresh_ = true;
        if (changed_)
            start();
        return;
    }
    lastUnread_ = std::move(result.unread);
    last_ = result.index;
    if (changed_) {
        start();
        return;
    }
    latest_ = std::move(result.index);
    emit indexed();
}

std::shared_ptr<const CueIndex> CueIndexer::upToDate()
{
    while (behind()) {
        if (!reading_)
            start();
        watcher_.waitForFinished();
        finished();
    }
    return latest_;
}
