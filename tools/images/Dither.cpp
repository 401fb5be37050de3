/*
 * Turns a shade into a ramp level by adding a position-dependent threshold before rounding down.
 */
#include "Dither.h"

#include <algorithm>
#include <cmath>

namespace images {

namespace {

constexpr int kBayerSize = 4;
constexpr int kBayer[kBayerSize][kBayerSize] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};
constexpr double kBayerCells = kBayerSize * kBayerSize;

} // namespace

int ditherLevel(double value, int levels, int x, int y) {
    if (levels <= 1) {
        return 0;
    }
    // The half keeps thresholds between 1/32 and 31/32, so value 0 stays at level 0 everywhere.
    const double threshold = (kBayer[y & 3][x & 3] + 0.5) / kBayerCells;
    const double position = std::clamp(value, 0.0, 1.0) * (levels - 1);
    const int level = static_cast<int>(std::floor(position + threshold));
    return std::clamp(level, 0, levels - 1);
}

} // namespace images
