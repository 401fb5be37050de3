/*
 * Paints into a packed buffer of R, G, B bytes. blit draws through fillRect, and fillRect through
 * put, so clipping happens in one place, pixel by pixel.
 */
#include "RgbCanvas.h"

#include <stdexcept>

namespace images {

RgbCanvas::RgbCanvas(int width, int height, Rgb fill) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("canvas size must be positive");
    }
    // Must come before fillRect, because put writes to existing elements.
    bytes_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    fillRect(0, 0, width, height, fill);
}

void RgbCanvas::put(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return; // previews may hang over the edge; clip
    }
    // In a canvas 10 wide, (2, 1) starts at byte 36.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)) *
                           3;
    bytes_[at] = colour.r;
    bytes_[at + 1] = colour.g;
    bytes_[at + 2] = colour.b;
}

void RgbCanvas::fillRect(int x, int y, int w, int h, Rgb colour) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            put(i, j, colour);
        }
    }
}

void RgbCanvas::blit(const IndexedImage& image, int x, int y, int scale) {
    for (int j = 0; j < image.height(); ++j) {
        for (int i = 0; i < image.width(); ++i) {
            // At scale 3, image pixel (2, 1) covers columns x + 6 to x + 8 and rows y + 3 to y +
            // 5.
            fillRect(x + i * scale, y + j * scale, scale, scale, image.palette()[image.at(i, j)]);
        }
    }
}

} // namespace images
