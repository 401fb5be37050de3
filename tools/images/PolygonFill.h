#pragma once

#include "Geometry.h"

#include <functional>
#include <span>

namespace images {

// A grid of sample points, `perPixel` x `perPixel` in every pixel of a width x height
// picture. Sample (sx, sy) sits at pixel coordinates ((sx + 0.5) / perPixel, ...).
struct SampleGrid {
    int width = 0;
    int height = 0;
    int perPixel = 1;

    int columns() const { return width * perPixel; }
    int rows() const { return height * perPixel; }
    Vec2 centre(int sx, int sy) const { return {(sx + 0.5) / perPixel, (sy + 0.5) / perPixel}; }
};

// Calls plot(sx, sy) once for every sample whose centre lies inside the polygon (even-odd
// rule, vertices in pixel coordinates). Edges are half-open, so two polygons sharing an
// edge never both cover a sample on it.
void fillPolygon(const SampleGrid& grid, std::span<const Vec2> polygon,
                 const std::function<void(int sx, int sy)>& plot);

} // namespace images
