/*
 * Packs a level into a byte as half-decibel steps above SilenceDb: -37.3 dB becomes step 125, read
 * back as -37.5.
 */
#include "audio/BinDetail.h"

#include "audio/AudioEnvelope.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float StepDb = 0.5f;

} // namespace

std::uint8_t BinDetail::stepOf(float levelDb)
{
    // Limits the step to 0..200, which fits the byte.
    const float clamped = std::clamp(levelDb, AudioEnvelope::SilenceDb, 0.0f);
    return static_cast<std::uint8_t>(std::lround((clamped - AudioEnvelope::SilenceDb) / StepDb));
}

float BinDetail::levelOf(std::uint8_t step)
{
    return AudioEnvelope::SilenceDb + step * StepDb;
}
