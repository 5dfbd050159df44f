#pragma once

#include "audio/AudioEnvelope.h"
#include "audio/NoiseFloor.h"
#include "audio/SpeechRegions.h"

// The second opinion beside the loudness: a voice lifts most of its bands
// (150 Hz to 7.5 kHz) above their own floors at once, where a bed's tones lift
// a few low ones and a steady noise none; a fricative ("f", "s") lifts the
// top bands alone, where few beds reach. A band's floor is a low percentile
// of its levels, lifted where the band swings, as the loudness floor is.
struct VoiceDetectorSettings {
    NoiseFloorSettings floor;
    NoiseFloorSettings syllableFloor{100, 0.10};
    double swingPercentile = 0.25;
    float swingAllowanceDb = 3.0f;
    // A band is lit this far above its floor, and no further below the
    // loudness of its bin: far below it, a band holds only the codec's leaks.
    float litAboveFloorDb = 6.0f;
    float litBelowLoudnessDb = 25.0f;
    // A voice is where this many bands are lit.
    int onBands = 4;
    // Where this many of the top `fricativeBands` are lit and hardly any of
    // the others, a fricative goes on: a start reaches back over it, this far.
    int fricativeBands = 3;
    int litFricativeBands = 2;
    int litBelowFricative = 2;
    int fricativeMs = 200;
    // A bed whose swing lifts its floor by this much leaves starts as they are.
    float steadyBedSwingDb = 0.25f;
    int closureMs = 60;
    // Shorter runs are a beat, a door, a cough: the tail of a drum's snap
    // keeps the bands lit for up to 170 ms.
    int minimumVoiceMs = 200;
    int minimumGapMs = 300;
    int doubtfulSoundMs = 60;
    // The loudness above its floor that a voice's first and last quarter reach.
    float edgeAboveFloorDb = 8.0f;
};

class VoiceDetector {
public:
    explicit VoiceDetector(VoiceDetectorSettings settings = {});

    // Only bins that hold their bands are read; any other bin ends a stretch.
    SpeechRegions detect(const AudioEnvelope& envelope) const;
    // The loudness's regions, each known start over a steady bed reaching
    // back to the voice already going there, or over a fricative just before
    // it: a soft first sound the loudness could not tell from the bed. Ends stay: a voice fading into the bed is
    // better ended where the loudness ends it.
    SpeechRegions widen(const SpeechRegions& loudness, const AudioEnvelope& envelope) const;

private:
    SpeechRegions detectStretch(const AudioEnvelope& envelope, int from, int to) const;
    void widenInStretch(std::vector<SpeechRegion>& regions, const AudioEnvelope& envelope, int from, int to) const;

    VoiceDetectorSettings settings_;
};
