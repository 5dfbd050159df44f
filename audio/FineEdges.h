#pragma once

#include "audio/AudioEnvelope.h"

#include <optional>

// Edges finer than a bin, read on the 2.5 ms quarters around a 10 ms edge:
// the first quarter at `thresholdDb` near the bin where a sound sets in, or
// the end of the last one near the bin where it stops. A lone quarter (a
// click) does not count. Nothing when those bins hold no quarters.
std::optional<double> fineOnsetBins(const AudioEnvelope& envelope, int onsetBin, float thresholdDb);
// `endBin` is the first bin after the sound.
std::optional<double> fineEndBins(const AudioEnvelope& envelope, int endBin, float thresholdDb);
