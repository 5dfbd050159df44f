#pragma once

#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;

// A picture's brightness shrunk to a coarse grid of cell averages, and how
// much two such grids differ. Sampling a few pixels of each cell of the
// decoded luma plane costs next to nothing even at 1080p, where scaling the
// whole picture would cost as much as decoding it.
class LumaThumbnail {
public:
    static constexpr int Columns = 64;

    LumaThumbnail() = default;
    ~LumaThumbnail();
    LumaThumbnail(const LumaThumbnail&) = delete;
    LumaThumbnail& operator=(const LumaThumbnail&) = delete;

    // False when the picture's pixels could not be read.
    bool take(const AVFrame& frame);
    // Mean absolute difference per cell, on a 0 to 255 scale; needs two
    // thumbnails of the same shape.
    double meanDifference(const LumaThumbnail& other) const;
    bool sameShape(const LumaThumbnail& other) const { return rows_ == other.rows_ && cells_.size() == other.cells_.size(); }

private:
    bool sampleLuma(const AVFrame& frame);
    // Pictures with no luma plane of their own (RGB, palettes) go through
    // swscale, rare enough that its cost does not matter.
    bool scaleToGray(const AVFrame& frame);

    std::vector<std::uint8_t> cells_;
    int rows_ = 0;
    SwsContext* scaler_ = nullptr;
};
