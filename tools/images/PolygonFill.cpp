/*
 * Fills a polygon row by row on the sample grid: it collects where the edges cross the middle of a
 * row, sorts those positions and plots the samples between each pair. Rows and columns are clipped
 * to the grid, so plot receives only positions inside it.
 */
#include "PolygonFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace images {

void fillPolygon(const SampleGrid& grid, std::span<const Vec2> polygon,
                 const std::function<void(int sx, int sy)>& plot) {
    if (polygon.size() < 3) {
        return;
    }
    double top = polygon[0].y;
    double bottom = polygon[0].y;
    for (const Vec2& p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double perPixel = grid.perPixel;
    const int firstRow = std::max(0, static_cast<int>(std::floor(top * perPixel)));
    const int lastRow = std::min(grid.rows() - 1, static_cast<int>(std::ceil(bottom * perPixel)));

    std::vector<double> crossings;
    for (int sy = firstRow; sy <= lastRow; ++sy) {
        const double y = (sy + 0.5) / perPixel;
        crossings.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Vec2 a = polygon[i];
            const Vec2 b = polygon[(i + 1) % polygon.size()];
            // Half-open in y: the upper end counts, the lower one does not.
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
                // The test above rules out horizontal edges, so the divisor is not zero.
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // A closed outline crosses a row an even number of times, hence the pairs. With 4 samples
        // per pixel, crossings at 1.0 and 2.0 plot samples 4 to 7.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Samples whose centre x lies in [left, right).
            const int first =
                std::max(0, static_cast<int>(std::ceil(crossings[i] * perPixel - 0.5)));
            const int last = std::min(
                grid.columns(), static_cast<int>(std::ceil(crossings[i + 1] * perPixel - 0.5)));
            for (int sx = first; sx < last; ++sx) {
                plot(sx, sy);
            }
        }
    }
}

} // namespace images
