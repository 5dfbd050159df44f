/*
 * Runs an EnvelopeDecoding in the background and answers questions about its progress from the
 * store they share, turning seconds into bins.
 */
#include "audio/EnvelopeLoader.h"

#include "audio/EnvelopeDecoding.h"

#include <algorithm>

EnvelopeLoader::EnvelopeLoader(QObject* parent)
    : BackgroundLoader(parent)
{
}

EnvelopeLoader::~EnvelopeLoader()
{
    // The decoding uses store_ and focusBin_, which are destroyed before the base class, so it has
    // to end here.
    stop();
}

void EnvelopeLoader::open(const QString& path)
{
    // Comes before the reset, so that the previous file's decoding cannot write into the emptied
    // store.
    restart();
    store_->reset(0);
    focusBin_ = -1;
    launch([this, path](std::stop_token stop, const DecodingReports& reports) {
        EnvelopeDecoding(path, *store_, focusBin_, reports).run(stop);
    });
}

void EnvelopeLoader::focusOn(double seconds)
{
    focusBin_ = AudioEnvelope::binAt(std::max(seconds, 0.0));
}

AudioEnvelope EnvelopeLoader::snapshot() const
{
    return store_->snapshot();
}

AudioEnvelope EnvelopeLoader::snapshot(double fromSeconds, double toSeconds) const
{
    // The added 1 includes the last bin: 1.00 s to 1.23 s asks for [100, 124).
    return store_->snapshot(AudioEnvelope::binAt(fromSeconds), AudioEnvelope::binAt(toSeconds) + 1);
}

bool EnvelopeLoader::isKnown(double fromSeconds, double toSeconds) const
{
    return store_->allKnown(AudioEnvelope::binAt(fromSeconds), AudioEnvelope::binAt(toSeconds) + 1);
}

double EnvelopeLoader::progress() const
{
    return isFinished() ? 1.0 : store_->knownFraction();
}
