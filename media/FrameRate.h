#pragma once

#include <cmath>

// The frame rate every frame count uses: the video's, or 25 a second where
// the video tells none (no number, or one frame a second or less).
inline constexpr double UnknownFrameRate = 25.0;

inline double UsableFrameRate(double fps)
{
    return std::isfinite(fps) && fps > 1.0 ? fps : UnknownFrameRate;
}
