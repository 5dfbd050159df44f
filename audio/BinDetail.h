#pragma once

#include <array>
#include <cstdint>

// What a bin holds beside its level: the levels of its four 2.5 ms quarters,
// for edges finer than a bin, and of eight bands across the voice's range,
// for telling a voice from a bed. Kept in half-decibel steps, so that a
// two-hour film's detail stays under 10 MB.
struct BinDetail {
    static constexpr int Quarters = 4;
    static constexpr int Bands = 8;

    std::array<std::uint8_t, Quarters> quarters{};
    std::array<std::uint8_t, Bands> bands{};

    static std::uint8_t stepOf(float levelDb);
    static float levelOf(std::uint8_t step);

    float quarterDb(int quarter) const { return levelOf(quarters[quarter]); }
    float bandDb(int band) const { return levelOf(bands[band]); }
};
