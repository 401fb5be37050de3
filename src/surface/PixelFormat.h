#pragma once
// Pixels as a true-colour X visual stores them: each channel at its mask, packed into 8, 16, 24
// or 32 bits, in the server's byte order, each row padded to the server's scan-line unit.

#include <cstdint>
#include <optional>
#include <vector>

struct PixelFormat {
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint8_t bitsPerPixel = 0;
    uint8_t scanlinePad = 0; // bits
    bool msbFirst = false;   // the server's image byte order
};

// The format, when pictures can be packed for it: channel masks that are contiguous and
// non-empty, and a pixel size of whole bytes up to 32 bits; none otherwise.
std::optional<PixelFormat> UsablePixelFormat(const PixelFormat& format);

// The saver's background, as 0xRRGGBB.
inline constexpr uint32_t kBlack = 0;

// One 0xRRGGBB colour as a pixel value of `format`.
uint32_t PackedPixel(uint32_t rgb, const PixelFormat& format);

// Bytes of one padded row of `width` pixels.
int PackedRowBytes(int width, const PixelFormat& format);

// `height` rows of `width` 0x..RRGGBB pixels, `stride` pixels apart, as the server's image data.
std::vector<uint8_t> PackedPixels(const uint32_t* rgb, int width, int height, int stride,
                                  const PixelFormat& format);
