#include "capture/CueReader.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

CueReader::CueReader(std::function<std::shared_future<QString>()> lines, QObject* parent)
    : QObject(parent)
    , lines_(std::move(lines))
{
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &CueReader::finished);
    pool_.setMaxThreadCount(1);
}

// Two changes in a row make one that spans both, in the text before the first.
void CueReader::textChanged(int position, int removed, int added)
{
    changed_ = true;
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
    if (reading_ || std::exchange(startPosted_, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        startPosted_ = false;
        if (!reading_)
            start();
    }, Qt::QueuedConnection);
}

// The reading reads the replica's lines, where each U+2029 of the raw text is
// a line break of one character, so that a change's place is the same in
// both. It shares them rather than copying them: the replica copies them
// only if a change comes while the reading runs.
void CueReader::start()
{
    changed_ = false;
    reading_ = true;
    const std::optional<Change> change = readAfresh_ ? std::nullopt : pending_;
    readAfresh_ = false;
    pending_.reset();
    watcher_.setFuture(QtConcurrent::run(&pool_, [shared = lines_(), reading = std::move(lastReading_),
                                                  before = std::move(lastCues_), change]() mutable {
        const QString lines = std::exchange(shared, {}).get();
        auto cues = std::make_shared<CueSnapshot>();
        if (change) {
            const RereadCues reread = RereadAround(reading, lines, change->position, change->removed, change->added);
            cues->cues = PlayerCues(lines, reading, reread, before->cues);
        } else {
            reading = ReadSrt(lines);
            cues->cues = PlayerCues(lines, reading);
        }
        before.reset();
        cues->timeLineBegins.reserve(reading.cues.size());
        for (const TextCue& cue : reading.cues)
            cues->timeLineBegins.push_back(cue.timeLine.begin);
        return Result{std::move(reading), std::move(cues)};
    }));
}

void CueReader::finished()
{
    reading_ = false;
    Result result = watcher_.future().takeResult();
    lastReading_ = std::move(result.reading);
    lastCues_ = result.cues;
    if (changed_) {
        start();
        return;
    }
    latest_ = std::move(result.cues);
    emit cuesRead();
}
