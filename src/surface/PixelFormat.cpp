/*
 * Packs 0xRRGGBB pixels into the byte layout a PixelFormat describes. UsablePixelFormat comes
 * first: the packing functions check nothing themselves and divide by the pad in bytes, so they
 * need a format it has accepted. PackedPixels works out the channel places once, then writes each
 * row as whole words or byte by byte.
 */
#include "PixelFormat.h"

#include <bit>
#include <cstring>

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kChannelBits = 8;
constexpr uint32_t kChannelMax = 0xFF;

bool Contiguous(uint32_t mask) {
    if (mask == 0)
        return false;
    // With the low zeros shifted out, a single run of ones shares no bit with itself plus 1:
    // 0xF800 becomes 0x1F, and 0x1F & 0x20 is 0.
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Where an 8-bit channel value goes in a pixel: worked out once for a format, not per pixel.
struct ChannelPlace {
    explicit ChannelPlace(uint32_t mask)
        : mask(mask), shift(std::countr_zero(mask)), bits(std::popcount(mask)) {}

    uint32_t Of(uint32_t value) const {
        // A narrow channel keeps the value's top bits: for mask 0xF800, 0xFF becomes 0x1F, then
        // 0xF800. One wider than 8 bits gets zeros below.
        const uint32_t scaled =
            bits >= kChannelBits ? value << (bits - kChannelBits) : value >> (kChannelBits - bits);
        return (scaled << shift) & mask;
    }

    uint32_t mask;
    int shift;
    int bits;
};

struct PixelPlaces {
    explicit PixelPlaces(const PixelFormat& format)
        : red(format.redMask), green(format.greenMask), blue(format.blueMask) {}

    uint32_t Of(uint32_t rgb) const {
        return red.Of((rgb >> 16) & kChannelMax) | green.Of((rgb >> 8) & kChannelMax) |
               blue.Of(rgb & kChannelMax);
    }

    ChannelPlace red;
    ChannelPlace green;
    ChannelPlace blue;
};

// 32-bit pixels in this machine's own byte order: each is stored as one word.
bool NativeWords(const PixelFormat& format) {
    const bool native = format.msbFirst == (std::endian::native == std::endian::big);
    return format.bitsPerPixel == 32 && native;
}

} // namespace

std::optional<PixelFormat> UsablePixelFormat(const PixelFormat& format) {
    const int bpp = format.bitsPerPixel;
    const bool wholeBytes = bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    if (!wholeBytes || format.scanlinePad % kBitsPerByte != 0 || format.scanlinePad == 0 ||
        !Contiguous(format.redMask) || !Contiguous(format.greenMask) ||
        !Contiguous(format.blueMask))
        return std::nullopt;
    // A mask bit above the pixel's width would be lost when its bytes are written; at 16 bits,
    // fits is 0xFFFF.
    const uint64_t fits = bpp == 32 ? 0xFFFFFFFFull : (1ull << bpp) - 1;
    if (((format.redMask | format.greenMask | format.blueMask) & ~fits) != 0)
        return std::nullopt;
    return format;
}

uint32_t PackedPixel(uint32_t rgb, const PixelFormat& format) {
    return PixelPlaces(format).Of(rgb);
}

int PackedRowBytes(int width, const PixelFormat& format) {
    const int padBytes = format.scanlinePad / kBitsPerByte;
    const int bytes = width * (format.bitsPerPixel / kBitsPerByte);
    // Rounds up to a whole pad: 5 pixels of 24 bits take 15 bytes, which a 32-bit pad makes 16.
    return (bytes + padBytes - 1) / padBytes * padBytes;
}

std::vector<uint8_t> PackedPixels(const uint32_t* rgb, int width, int height, int stride,
                                  const PixelFormat& format) {
    const int rowBytes = PackedRowBytes(width, format);
    const int pixelBytes = format.bitsPerPixel / kBitsPerByte;
    const PixelPlaces places(format);
    const bool words = NativeWords(format);
    // Zero-filled, so padding at the end of a row stays 0.
    std::vector<uint8_t> out(static_cast<size_t>(rowBytes) * height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * rowBytes;
        // stride counts source pixels, not bytes.
        const uint32_t* from = rgb + static_cast<size_t>(y) * stride;
        if (words) {
            for (int x = 0; x < width; ++x) {
                const uint32_t pixel = places.Of(from[x]);
                std::memcpy(row + static_cast<size_t>(x) * sizeof pixel, &pixel, sizeof pixel);
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = places.Of(from[x]);
            uint8_t* at = row + x * pixelBytes;
            for (int b = 0; b < pixelBytes; ++b) {
                // b is the place in memory, byte the significance: with msbFirst and 3 bytes, byte
                // 2 goes first.
                const int byte = format.msbFirst ? pixelBytes - 1 - b : b;
                at[b] = static_cast<uint8_t>(pixel >> (byte * kBitsPerByte));
            }
        }
    }
    return out;
}
