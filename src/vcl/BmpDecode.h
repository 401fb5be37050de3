#pragma once
// Reads the layout's pictures: uncompressed Windows bitmaps (1, 4 or 8 bits per pixel with a
// palette, or 24 or 32 bits), bottom-up or top-down. Plain code, so that a picture can wait in
// its file's bytes until it is drawn, and no image library is started to read it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct BmpSize {
    int width;
    int height;
};

// The picture's size, when `bmp` is a whole bitmap of a kind DecodeBmp reads; none otherwise.
std::optional<BmpSize> BmpSizeOf(std::span<const uint8_t> bmp);

// Writes its pixels as 0xffRRGGBB into `pixels`, top row first, `stride` pixels from one row
// to the next (at least the width). False, with nothing written, where BmpSizeOf finds none.
bool DecodeBmp(std::span<const uint8_t> bmp, uint32_t* pixels, size_t stride);
