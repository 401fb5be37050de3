#pragma once

#include "BmpFile.h"

#include <optional>

// Where a sprite view's box is in a band of rows and, if two side faces show, where the
// edge between them lies. Face shades are dithered, so shades are compared as means over
// 4 x 4 blocks (one dither cell).
struct FaceSplit {
    int left = 0;             // first column of the box
    int right = 0;            // one past its last column
    std::optional<int> edge;  // first column of the right-hand face
    double strongestStep = 0; // largest shade step found inside the box, in ramp levels

    int width() const { return right - left; }
    double leftShare() const { return edge ? double(*edge - left) / width() : 1.0; }
};

// `shadeOf` maps a palette index to its shade level (0 = black); `bandTop` must be a
// multiple of 4 and the band is 8 rows high.
FaceSplit splitFaces(const BmpFile& view, int bandTop, int (*shadeOf)(std::uint8_t));
