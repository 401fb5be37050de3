/*
 * Holds a picture as a size, its own copy of the palette and a flat vector of indices, all set up
 * by the constructor; at() and set() are the checked access to single pixels.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace images {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// Sixteen entries let an index fit in 4 bits.
inline constexpr int kPaletteSize = 16;
using Palette = std::array<Rgb, kPaletteSize>;

// A 16-colour picture: one palette index (0..15) per pixel, rows top to bottom.
class IndexedImage {
public:
    IndexedImage(int width, int height, const Palette& palette, std::uint8_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    const Palette& palette() const { return palette_; }

    std::uint8_t at(int x, int y) const;
    void set(int x, int y, std::uint8_t index);

private:
    int width_;
    int height_;
    Palette palette_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace images
