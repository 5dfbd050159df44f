#pragma once

#include "audio/AudioEnvelope.h"
#include "audio/LevelBinner.h"

#include <mutex>

// The envelope shared by the decoding thread, which adds to it, and the GUI,
// which copies out what it shows. Every lock is held for one copy only.
class EnvelopeStore {
public:
    void reset(int binCount);
    // Grows the envelope when the file runs longer than it said.
    void publish(const BinRun& run);
    // The stream ended at `binCount`: nothing lies beyond it.
    void endAt(int binCount);

    AudioEnvelope snapshot() const;
    AudioEnvelope snapshot(int fromBin, int toBin) const;
    bool allKnown(int fromBin, int toBin) const;
    int firstUnknown(int fromBin) const;
    int binCount() const;
    // Known bins over all bins; 0 while the length is not known.
    double knownFraction() const;

private:
    mutable std::mutex mutex_;
    AudioEnvelope envelope_;
};
