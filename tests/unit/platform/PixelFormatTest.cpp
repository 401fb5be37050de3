/*
 * Packs 0xRRGGBB pixels into the layout a PixelFormat describes and compares the bytes with ones
 * worked out by hand. Format builds the shared constants, which differ in channel masks, depth and
 * byte order. PackedPixels and PackedRowBytes are checked against them for channel placement, row
 * padding and source stride. UsablePixelFormat is checked apart from those two, on formats it has
 * to accept and formats it has to refuse.
 */
#include "PixelFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pad is in bits: the default 32 rounds a row up to four bytes, while 8 leaves it at its own
// length.
PixelFormat Format(uint32_t r, uint32_t g, uint32_t b, uint8_t bpp, bool msb, uint8_t pad = 32) {
    PixelFormat f;
    f.redMask = r;
    f.greenMask = g;
    f.blueMask = b;
    f.bitsPerPixel = bpp;
    f.scanlinePad = pad;
    f.msbFirst = msb;
    return f;
}

const PixelFormat kRgb32Lsb = Format(0xFF0000, 0xFF00, 0xFF, 32, false);
const PixelFormat kRgb32Msb = Format(0xFF0000, 0xFF00, 0xFF, 32, true);
const PixelFormat kBgr32Lsb = Format(0xFF, 0xFF00, 0xFF0000, 32, false);
const PixelFormat kRgb24Lsb = Format(0xFF0000, 0xFF00, 0xFF, 24, false);
const PixelFormat kRgb565Lsb = Format(0xF800, 0x07E0, 0x001F, 16, false);
const PixelFormat kRgb565Msb = Format(0xF800, 0x07E0, 0x001F, 16, true);
const PixelFormat kRgb555Lsb = Format(0x7C00, 0x03E0, 0x001F, 16, false);

TEST(PixelFormat, PixelsAreTheBytesTheServerExpects) {
    struct Case {
        const char* name;
        PixelFormat format;
        uint32_t rgb;
        std::vector<uint8_t> bytes; // one pixel, then the row's padding
    };
    // In the 565 case the channels join as 31 << 11 | 32 << 5 | 1 = 0xFC01. The lsb format stores
    // that as 01 FC and the msb one as FC 01, and two zero bytes then fill the row to 32 bits.
    for (const Case& c : {
             Case{"rgb 32 lsb", kRgb32Lsb, 0x123456, {0x56, 0x34, 0x12, 0x00}},
             Case{"rgb 32 msb", kRgb32Msb, 0x123456, {0x00, 0x12, 0x34, 0x56}},
             Case{"bgr 32 lsb", kBgr32Lsb, 0x123456, {0x12, 0x34, 0x56, 0x00}},
             Case{"rgb 24 lsb, padded", kRgb24Lsb, 0x123456, {0x56, 0x34, 0x12, 0x00}},
             // 565: red 0xFF -> 31, green 0x80 -> 32, blue 0x08 -> 1.
             Case{"565 lsb", kRgb565Lsb, 0xFF8008, {0x01, 0xFC, 0x00, 0x00}},
             Case{"565 msb", kRgb565Msb, 0xFF8008, {0xFC, 0x01, 0x00, 0x00}},
             Case{"555 lsb, white", kRgb555Lsb, 0xFFFFFF, {0xFF, 0x7F, 0x00, 0x00}},
             Case{"black", kRgb565Lsb, 0x000000, {0x00, 0x00, 0x00, 0x00}},
         }) {
        const uint32_t pixel = c.rgb;
        EXPECT_EQ(PackedPixels(&pixel, 1, 1, 1, c.format), c.bytes) << c.name;
    }
}

TEST(PixelFormat, RowsArePaddedAndStrideIsHonoured) {
    // Two rows of three pixels, four apart in the source; 565 rows pad to 32 bits: 8 bytes.
    const std::vector<uint32_t> rgb{0xFFFFFF, 0, 0xFFFFFF, 0x123456, 0, 0xFFFFFF, 0, 0x99};
    // The stride counts pixels, not bytes. 0x123456 and 0x99 sit in the gap after each row, so
    // either would show up in the bytes if the gap were packed.
    const std::vector<uint8_t> packed = PackedPixels(rgb.data(), 3, 2, 4, kRgb565Lsb);
    EXPECT_EQ(PackedRowBytes(3, kRgb565Lsb), 8);
    EXPECT_EQ(packed, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, //
                                            0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
    // Three 24-bit pixels take 9 bytes, which round up to 12.
    EXPECT_EQ(PackedRowBytes(3, kRgb24Lsb), 12);
    EXPECT_EQ(PackedRowBytes(3, Format(0xE0, 0x1C, 0x03, 8, false, 8)), 3);
}

TEST(PixelFormat, OnlyFormatsThatCanBePackedAreUsable) {
    for (const PixelFormat& f : {kRgb32Lsb, kRgb32Msb, kRgb24Lsb, kRgb565Lsb, kRgb555Lsb})
        EXPECT_TRUE(UsablePixelFormat(f).has_value());
    struct Case {
        const char* name;
        PixelFormat format;
    };
    for (const Case& c : {
             // The 4-bit masks are unbroken, separate and fit the pixel, so it is the depth that
             // rules this format out.
             Case{"4 bits a pixel", Format(0x8, 0x4, 0x3, 4, false)},
             Case{"1 bit a pixel", Format(0x1, 0x1, 0x1, 1, false)},
             Case{"a gap in a mask", Format(0xF0F000, 0xFF00, 0xFF, 32, false)},
             Case{"no blue", Format(0xFF0000, 0xFF00, 0, 32, false)},
             Case{"masks wider than the pixel", Format(0xFF0000, 0xFF00, 0xFF, 16, false)},
             Case{"no scan-line unit", Format(0xFF0000, 0xFF00, 0xFF, 32, false, 0)},
         })
        EXPECT_FALSE(UsablePixelFormat(c.format).has_value()) << c.name;
}

} // namespace
