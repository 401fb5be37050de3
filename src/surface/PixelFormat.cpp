/*
 * Converts 0xRRGGBB pixels into the bytes a true-colour X server expects. A format must pass
 * UsablePixelFormat first, because the packing divides by the pad and shifts by the mask's
 * position without checking either again. PackedPixels then works row by row, with PackedPixel
 * placing the channels and PackedRowBytes giving the distance between rows.
 */
#include "PixelFormat.h"

#include <bit>

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kChannelBits = 8;
constexpr uint32_t kChannelMax = 0xFF;

bool Contiguous(uint32_t mask) {
    if (mask == 0)
        return false;
    // Moved down to bit 0, an unbroken run of ones shares no bit with its successor: 0xF800
    // becomes 0x1F, and 0x1F & 0x20 is 0. A gap, as in 0x5, leaves a bit: 0x5 & 0x6 is 4.
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// An 8-bit channel value scaled into the bits of `mask`.
uint32_t Channel(uint32_t value, uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // A narrow channel keeps the value's top bits: under 0xF800 (5 bits), 0xFF becomes 0x1F and
    // lands as 0xF800. A wider one gets zeros below.
    const uint32_t scaled =
        bits >= kChannelBits ? value << (bits - kChannelBits) : value >> (kChannelBits - bits);
    return (scaled << shift) & mask;
}

} // namespace

std::optional<PixelFormat> UsablePixelFormat(const PixelFormat& format) {
    const int bpp = format.bitsPerPixel;
    const bool wholeBytes = bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    if (!wholeBytes || format.scanlinePad % kBitsPerByte != 0 || format.scanlinePad == 0 ||
        !Contiguous(format.redMask) || !Contiguous(format.greenMask) ||
        !Contiguous(format.blueMask))
        return std::nullopt;
    // A mask bit above the pixel size would be cut off in packing; at 16 bits the masks must lie
    // within 0xFFFF.
    const uint64_t fits = bpp == 32 ? 0xFFFFFFFFull : (1ull << bpp) - 1;
    if (((format.redMask | format.greenMask | format.blueMask) & ~fits) != 0)
        return std::nullopt;
    return format;
}

uint32_t PackedPixel(uint32_t rgb, const PixelFormat& format) {
    return Channel((rgb >> 16) & kChannelMax, format.redMask) |
           Channel((rgb >> 8) & kChannelMax, format.greenMask) |
           Channel(rgb & kChannelMax, format.blueMask);
}

int PackedRowBytes(int width, const PixelFormat& format) {
    const int padBytes = format.scanlinePad / kBitsPerByte;
    const int bytes = width * (format.bitsPerPixel / kBitsPerByte);
    // Rounds up to a whole pad unit: 5 pixels of 3 bytes are 15 bytes, which a 32-bit pad makes
    // 16.
    return (bytes + padBytes - 1) / padBytes * padBytes;
}

std::vector<uint8_t> PackedPixels(const uint32_t* rgb, int width, int height, int stride,
                                  const PixelFormat& format) {
    const int rowBytes = PackedRowBytes(width, format);
    const int pixelBytes = format.bitsPerPixel / kBitsPerByte;
    // Starts zeroed, so the padding bytes, which the loops skip, stay 0.
    std::vector<uint8_t> out(static_cast<size_t>(rowBytes) * height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = PackedPixel(rgb[static_cast<size_t>(y) * stride + x], format);
            uint8_t* at = row + x * pixelBytes;
            for (int b = 0; b < pixelBytes; ++b) {
                // Picks which byte of the value goes out at position b: a 16-bit 0xF800 is stored
                // as F8 00 with msbFirst, else as 00 F8.
                const int byte = format.msbFirst ? pixelBytes - 1 - b : b;
                at[b] = static_cast<uint8_t>(pixel >> (byte * kBitsPerByte));
            }
        }
    }
    return out;
}
