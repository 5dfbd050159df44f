#pragma once

#include "shots/LumaPicture.h"

#include <cstdint>
#include <optional>
#include <vector>

struct AVFrame;
struct SwsContext;

// Shrinks a decoded picture's brightness to a coarse grid of cell averages.
// Sampling a few pixels of each cell of the decoded luma plane costs next to
// nothing even at 1080p, where scaling the whole picture would cost as much
// as decoding it.
class LumaThumbnail {
public:
    static constexpr int Columns = 64;

    LumaThumbnail() = default;
    ~LumaThumbnail();
    LumaThumbnail(const LumaThumbnail&) = delete;
    LumaThumbnail& operator=(const LumaThumbnail&) = delete;

    // Nothing when the picture's pixels could not be read.
    std::optional<LumaPicture> take(const AVFrame& frame);

private:
    bool sampleLuma(const AVFrame& frame);
    // Pictures with no luma plane of their own (RGB, palettes) go through
    // swscale, rare enough that its cost does not matter.
    bool scaleToGray(const AVFrame& frame);

    std::vector<std::uint8_t> cells_;
    int rows_ = 0;
    SwsContext* scaler_ = nullptr;
};
