#pragma once

#include <cstdint>
#include <vector>

// A picture's brightness as a coarse grid of cell averages (0 to 255), kept
// to be compared with the pictures around it.
class LumaPicture {
public:
    LumaPicture() = default;
    LumaPicture(std::vector<std::uint8_t> cells, int rows);

    bool sameShape(const LumaPicture& other) const { return rows_ == other.rows_ && cells_.size() == other.cells_.size(); }
    bool empty() const { return cells_.empty(); }
    // Mean absolute difference per cell, on a 0 to 255 scale; needs two
    // pictures of the same shape.
    double meanDifference(const LumaPicture& other) const;
    // The least mean difference of the two, one shifted against the other
    // by up to a few cells each way (where they overlap): what is left once
    // the camera's motion between them is allowed for.
    double differenceAfterMotion(const LumaPicture& other) const;
    // The mean difference once each picture's cells are sorted by
    // brightness: how far apart their levels of brightness lie, wherever in
    // the picture they are. Little for texture in motion, as much as the
    // mean difference for a fade, much for most new scenes. Needs two
    // pictures of the same shape.
    double levelDifference(const LumaPicture& other) const;

private:
    std::vector<std::uint8_t> cells_;
    int rows_ = 0;
};
