#pragma once

#include <vector>

// The level that most of the time lies above: a low percentile of the levels
// in a sliding window. Silence between lines, a hum or a music bed set it;
// speech, which comes and goes, barely moves it.
struct NoiseFloorSettings {
    int windowBins = 800;
    double percentile = 0.10;
};

std::vector<float> noiseFloor(const std::vector<float>& levelsDb, const NoiseFloorSettings& settings);

// The floor lifted where the levels swing (tremolo, beats, passing cars): by
// as much as their `swingPercentile` lies more than `allowanceDb` above it.
std::vector<float> swingLiftedFloor(const std::vector<float>& levelsDb, const NoiseFloorSettings& settings,
                                    double swingPercentile, float allowanceDb);
