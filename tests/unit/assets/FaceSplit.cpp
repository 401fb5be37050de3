#include "FaceSplit.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kBandRows = 8;
constexpr int kCell = 4;
// A real face edge steps by more than one ramp level; dither noise by far less.
constexpr double kEdgeStep = 0.8;
// Mean shade for a column to count as inside the box (its outline is blended with black).
constexpr double kInside = 1.0;

} // namespace

FaceSplit splitFaces(const BmpFile& view, int bandTop, int (*shadeOf)(std::uint8_t)) {
    if (bandTop % kCell != 0 || bandTop + kBandRows > view.height) {
        throw std::invalid_argument("band must start on a dither cell and fit the picture");
    }
    std::vector<double> column(static_cast<std::size_t>(view.width));
    for (int x = 0; x < view.width; ++x) {
        int sum = 0;
        for (int y = bandTop; y < bandTop + kBandRows; ++y) {
            sum += shadeOf(view.at(x, y));
        }
        column[static_cast<std::size_t>(x)] = double(sum) / kBandRows;
    }

    FaceSplit split;
    split.left = -1;
    for (int x = 0; x < view.width; ++x) {
        if (column[static_cast<std::size_t>(x)] >= kInside) {
            if (split.left < 0) {
                split.left = x;
            }
            split.right = x + 1;
        }
    }
    if (split.left < 0) {
        throw std::runtime_error("no box in the band");
    }

    auto cellMean = [&](int x) {
        double sum = 0;
        for (int i = x; i < x + kCell; ++i) {
            sum += column[static_cast<std::size_t>(i)];
        }
        return sum / kCell;
    };
    // Compare neighbouring cells that lie wholly inside the box, away from its outline.
    int bestEdge = -1;
    for (int x = split.left + 1; x + 2 * kCell <= split.right - 1; ++x) {
        const double step = std::abs(cellMean(x + kCell) - cellMean(x));
        if (step > split.strongestStep) {
            split.strongestStep = step;
            bestEdge = x + kCell;
        }
    }
    if (split.strongestStep >= kEdgeStep) {
        split.edge = bestEdge;
    }
    return split;
}
