/*
 * Guards the pixel vector of a palette picture: sizes, coordinates and indices are checked before
 * use and bad ones throw, so every stored index stays below 16 and can be looked up in the palette
 * directly.
 */
#include "IndexedImage.h"

#include <stdexcept>

namespace images {

IndexedImage::IndexedImage(int width, int height, const Palette& palette, std::uint8_t fill)
    : width_(width), height_(height), palette_(palette) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("image size must be positive");
    }
    if (fill >= kPaletteSize) {
        throw std::invalid_argument("fill index outside the palette");
    }
    // Both factors are widened first, so the product is not computed in int, where a large size
    // could overflow.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

std::uint8_t IndexedImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel outside the image");
    }
    // Rows lie one after another: in a picture 180 wide, (5, 2) is element 365.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void IndexedImage::set(int x, int y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel outside the image");
    }
    if (index >= kPaletteSize) {
        throw std::invalid_argument("colour index outside the palette");
    }
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = index;
}

} // namespace images
