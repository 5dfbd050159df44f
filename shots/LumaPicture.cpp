/*
 * Measures how far two brightness grids lie apart: cell by cell, cell by cell under the best small
 * shift, or by their spread of levels wherever those occur. Cells lie row after row in one array,
 * so the column count comes from the cell total and rows_. Each sum is divided by the number of
 * cells compared, which keeps the results on the 0 to 255 scale. Both pictures must have the same
 * shape, which sameShape() tells beforehand.
 */
#include "shots/LumaPicture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace {

using Levels = std::array<int, 256>;

// A fast pan moves the picture by a few cells from one frame to the next.
constexpr int Reach = 4;

Levels levelsOf(const std::vector<std::uint8_t>& cells)
{
    Levels levels{};
    for (const std::uint8_t cell : cells)
        ++levels[cell];
    return levels;
}

} // namespace

LumaPicture::LumaPicture(std::vector<std::uint8_t> cells, int rows)
    : cells_(std::move(cells))
    , rows_(rows)
{
}

double LumaPicture::meanDifference(const LumaPicture& other) const
{
    long total = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        total += std::abs(cells_[i] - other.cells_[i]);
    return cells_.empty() ? 0.0 : static_cast<double>(total) / cells_.size();
}

double LumaPicture::differenceAfterMotion(const LumaPicture& other) const
{
    if (cells_.empty() || rows_ <= 0)
        return 0.0;
    const int columns = static_cast<int>(cells_.size()) / rows_;
    // Staying below half the side leaves more than half of it overlapping, so the division by
    // overlap never meets 0: 3 rows allow a shift of 1, a single row none.
    const int reachDown = std::min(Reach, (rows_ - 1) / 2);
    const int reachAcross = std::min(Reach, (columns - 1) / 2);
    double least = std::numeric_limits<double>::max();
    for (int dy = -reachDown; dy <= reachDown; ++dy) {
        for (int dx = -reachAcross; dx <= reachAcross; ++dx) {
            long total = 0;
            // Only rows with a partner are compared: dy = -2 starts at y = 2, which meets the
            // other's row 0.
            for (int y = std::max(0, -dy); y < std::min(rows_, rows_ - dy); ++y) {
                const std::uint8_t* mine = cells_.data() + static_cast<std::ptrdiff_t>(y) * columns;
                const std::uint8_t* theirs = other.cells_.data() + static_cast<std::ptrdiff_t>(y + dy) * columns + dx;
                for (int x = std::max(0, -dx); x < std::min(columns, columns - dx); ++x)
                    total += std::abs(mine[x] - theirs[x]);
            }
            const long overlap = static_cast<long>(rows_ - std::abs(dy)) * (columns - std::abs(dx));
            least = std::min(least, static_cast<double>(total) / overlap);
        }
    }
    return least;
}

// Between sorted cells the differences add up to the area between the two
// pictures' counts of cells up to each level.
double LumaPicture::levelDifference(const LumaPicture& other) const
{
    const Levels mine = levelsOf(cells_);
    const Levels theirs = levelsOf(other.cells_);
    long mineUpTo = 0;
    long theirsUpTo = 0;
    long total = 0;
    // Two cells at 10 against two at 13 differ by 2 in the running counts at levels 10, 11 and 12:
    // total 6, mean 3.
    for (std::size_t level = 0; level < mine.size(); ++level) {
        mineUpTo += mine[level];
        theirsUpTo += theirs[level];
        total += std::abs(mineUpTo - theirsUpTo);
    }
    return cells_.empty() ? 0.0 : static_cast<double>(total) / cells_.size();
}
