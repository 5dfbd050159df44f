/*
 * Ties one decoding thread at a time to the GUI thread. Opening a file ends the previous worker,
 * resets the shared state and starts a new one, whose events come back as queued calls that emit
 * the signals. The worker shares only the store and the atomic focus; the note and the finished
 * flag change on the GUI thread alone.
 */
#include "audio/EnvelopeLoader.h"

#include "audio/EnvelopeDecoding.h"

#include <QMetaObject>

EnvelopeLoader::EnvelopeLoader(QObject* parent)
    : QObject(parent)
{
}

EnvelopeLoader::~EnvelopeLoader()
{
    stop();
}

void EnvelopeLoader::stop()
{
    if (worker_.joinable()) {
        // The request comes first, so that the join waits only for the worker to notice it and not
        // for the whole file.
        worker_.request_stop();
        worker_.join();
    }
}

template <typename Report>
void EnvelopeLoader::post(unsigned generation, Report report)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)] {
            // Reports of an earlier file may still be queued after its thread has ended; their
            // older number drops them. The comparison runs on this object's thread, so generation_
            // needs no lock.
            if (generation == generation_)
                report();
        },
        Qt::QueuedConnection);
}

void EnvelopeLoader::open(const QString& path)
{
    // The old worker must be gone before the reset, or it could publish its bins into the new
    // file's envelope.
    stop();
    const unsigned generation = ++generation_;
    store_->reset(0);
    // A focus set before opening is forgotten here, so focusOn() belongs after open().
    focusBin_ = -1;
    finished_ = false;
    if (!note_.isEmpty()) {
        note_.clear();
        emit noteChanged(note_);
    }

    EnvelopeEvents events;
    events.regionUpdated = [this, generation](int fromBin, int toBin) {
        post(generation, [this, fromBin, toBin] {
            emit regionUpdated(AudioEnvelope::secondsAt(fromBin), AudioEnvelope::secondsAt(toBin));
        });
    };
    events.progressed = [this, generation](double fraction) {
        post(generation, [this, fraction] { emit progressChanged(fraction); });
    };
    events.noted = [this, generation](const QString& note) {
        post(generation, [this, note] {
            note_ = note;
            emit noteChanged(note_);
        });
    };
    events.finished = [this, generation] {
        post(generation, [this] {
            // Set before the signals, so that slots asking isFinished() or progress() already see
            // the end.
            finished_ = true;
            emit progressChanged(1.0);
            emit finished();
        });
    };
    worker_ = std::jthread([this, path, events = std::move(events)](std::stop_token stopToken) {
        EnvelopeDecoding(path, *store_, focusBin_, events).run(stopToken);
    });
}

void EnvelopeLoader::focusOn(double seconds)
{
    // Negative times become bin 0, because -1 means that no focus is set.
    focusBin_ = AudioEnvelope::binAt(std::max(seconds, 0.0));
}

AudioEnvelope EnvelopeLoader::snapshot() const
{
    return store_->snapshot();
}

AudioEnvelope EnvelopeLoader::snapshot(double fromSeconds, double toSeconds) const
{
    // The store takes an exclusive end, so the extra bin keeps the one holding toSeconds: 1.0 to
    // 2.0 s covers bins 100 to 200.
    return store_->snapshot(AudioEnvelope::binAt(fromSeconds), AudioEnvelope::binAt(toSeconds) + 1);
}

bool EnvelopeLoader::isKnown(double fromSeconds, double toSeconds) const
{
    return store_->allKnown(AudioEnvelope::binAt(fromSeconds), AudioEnvelope::binAt(toSeconds) + 1);
}

double EnvelopeLoader::progress() const
{
    return finished_ ? 1.0 : store_->knownFraction();
}
