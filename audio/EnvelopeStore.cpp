/*
 * Shares one AudioEnvelope between threads by holding a mutex for the whole of each method. A
 * published run therefore appears all at once, though the envelope may change between two calls.
 * The mutex is not recursive, so these methods must not call one another.
 */
#include "audio/EnvelopeStore.h"

#include <algorithm>

void EnvelopeStore::reset(int binCount)
{
    const std::lock_guard lock(mutex_);
    envelope_ = AudioEnvelope(binCount);
}

void EnvelopeStore::publish(const BinRun& run)
{
    const std::lock_guard lock(mutex_);
    const int end = run.firstBin + static_cast<int>(run.levels.size());
    if (end > envelope_.endBin())
        envelope_.resize(end);
    // Details are used only when there is one for each level; otherwise the bins get their levels
    // alone.
    const bool detailed = run.details.size() == run.levels.size();
    for (int i = 0; i < static_cast<int>(run.levels.size()); ++i) {
        if (detailed)
            envelope_.setLevel(run.firstBin + i, run.levels[i], run.details[i]);
        else
            envelope_.setLevel(run.firstBin + i, run.levels[i]);
    }
}

void EnvelopeStore::endAt(int binCount)
{
    const std::lock_guard lock(mutex_);
    // Cuts off bins that a too long stated duration had promised, which would otherwise stay
    // unknown for good.
    envelope_.resize(binCount);
}

AudioEnvelope EnvelopeStore::snapshot() const
{
    const std::lock_guard lock(mutex_);
    // The copy is made before the lock is released.
    return envelope_;
}

AudioEnvelope EnvelopeStore::snapshot(int fromBin, int toBin) const
{
    const std::lock_guard lock(mutex_);
    return envelope_.slice(fromBin, toBin);
}

bool EnvelopeStore::allKnown(int fromBin, int toBin) const
{
    const std::lock_guard lock(mutex_);
    // Past the end of the file there is nothing to wait for, but a stretch
    // that starts there is not known either.
    fromBin = std::max(fromBin, 0);
    // In a file of 500 bins, a query for [400, 2401) checks [400, 500), while one starting at 500
    // is false.
    return fromBin < envelope_.endBin() && envelope_.allKnown(fromBin, std::min(toBin, envelope_.endBin()));
}

int EnvelopeStore::firstUnknown(int fromBin) const
{
    const std::lock_guard lock(mutex_);
    return envelope_.firstUnknown(fromBin);
}

int EnvelopeStore::binCount() const
{
    const std::lock_guard lock(mutex_);
    return envelope_.binCount();
}

double EnvelopeStore::knownFraction() const
{
    const std::lock_guard lock(mutex_);
    // An empty envelope would divide by zero.
    return envelope_.binCount() ? static_cast<double>(envelope_.knownCount()) / envelope_.binCount() : 0.0;
}
