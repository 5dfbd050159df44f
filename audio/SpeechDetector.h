#pragma once

#include "audio/AudioEnvelope.h"
#include "audio/NoiseFloor.h"
#include "audio/SpeechRegions.h"

// How loud and how long sound must be to count as speech. Levels are in dB
// above the adaptive noise floor; a region opens where the level reaches
// `onAboveFloorDb` and spans every bin around it at `offAboveFloorDb` or more.
struct SpeechDetectorSettings {
    NoiseFloorSettings floor;
    float onAboveFloorDb = 15.0f;
    float offAboveFloorDb = 8.0f;
    // Nothing quieter than this opens a region, however quiet the floor.
    float quietestOnDb = -55.0f;
    // Dips shorter than this are the closure of a consonant, not a pause.
    int closureMs = 60;
    // Shorter bursts (clicks, pops, a breath that got loud) are not speech.
    int minimumSpeechMs = 100;
    // Pauses shorter than this are inside one line.
    int minimumGapMs = 300;
    // This much sound at the off threshold soon after an end puts it in doubt.
    int doubtfulSoundMs = 60;
    // Sound this far above the floor, this long (dips up to `trailingDipMs`
    // aside), less than a pause after an end, is a soft last word of the line.
    float trailingAboveFloorDb = 7.0f;
    int trailingWordMs = 40;
    int trailingDipMs = 20;
    // A bed that swings (tremolo, beats, passing cars) lifts the floor by
    // as much as this percentile of the levels lies more than the allowance
    // above it: its peaks are then not read as speech.
    double swingPercentile = 0.25;
    float swingAllowanceDb = 3.0f;
};

class SpeechDetector {
public:
    explicit SpeechDetector(SpeechDetectorSettings settings = {});

    // Each stretch of known bins is read on its own; unknown bins end it.
    SpeechRegions detect(const AudioEnvelope& envelope) const;

private:
    SpeechDetectorSettings settings_;
};
