/*
 * Builds small bitmap files in memory and checks what BmpSizeOf and DecodeBmp make of them. A Spec
 * holds the header fields, and Bmp turns it and the stored rows into file bytes. Decoded then
 * follows the order a caller needs: ask for the size, allocate stride times height pixels, decode
 * into them. The refusal test spoils one property of a good file at a time and checks both
 * functions and the output memory.
 */
#include "BmpDecode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Decoded pixels carry 0xff in the top byte while palette entries carry 0 there, so comparing
// whole values also checks that the decoder fills in the alpha.
constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kBlack = 0xff000000;

// Writes the low byte first, the order bitmap headers use. The bytes must already exist, as
// indexing does not grow the vector.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Spec {
    int width = 2;
    int height = 2; // negative: top-down
    uint16_t bits = 4;
    uint32_t compression = 0;
    std::vector<uint32_t> palette; // 0x00RRGGBB
    // A value other than 0 lets the header claim a count that differs from the entries written, as
    // the case with 17 colours does.
    uint32_t colorsUsed = 0;       // 0: the palette's own count is written
};

// A bitmap file with `rows` as stored (bottom row first unless top-down), each padded here.
std::vector<uint8_t> Bmp(const Spec& s, const std::vector<std::vector<uint8_t>>& rows) {
    // The pixels follow 14 bytes of file header, 40 of info header and four per colour: with the
    // five colours of kPalette they start at 54 + 20 = 74.
    std::vector<uint8_t> b(54 + 4 * s.palette.size());
    b[0] = 'B';
    b[1] = 'M';
    // No row has been added yet, so the size at this point is the offset of the pixels; the size
    // of the whole file is written once the rows are in.
    Put32(b, 10, static_cast<uint32_t>(b.size()));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(s.width));
    // A negative height wraps to its two's complement, so -2 is stored as 0xfffffffe and reads
    // back as -2.
    Put32(b, 22, static_cast<uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, s.bits);
    Put32(b, 30, s.compression);
    Put32(b, 46, s.colorsUsed ? s.colorsUsed : static_cast<uint32_t>(s.palette.size()));
    for (size_t i = 0; i < s.palette.size(); ++i)
        Put32(b, 54 + 4 * i, s.palette[i]);
    for (std::vector<uint8_t> row : rows) {
        // Rounds the row up to a multiple of four bytes, filled with zeros: one byte becomes 4,
        // six become 8. The loop works on a copy, so the caller's rows keep their length.
        row.resize((row.size() + 3) / 4 * 4);
        b.insert(b.end(), row.begin(), row.end());
    }
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

// Gives an empty vector when the size is refused, which then fails the caller's comparison. Pixels
// start at 0, so whatever the decoder leaves alone between width and stride stays 0.
std::vector<uint32_t> Decoded(const std::vector<uint8_t>& bmp, size_t stride) {
    const std::optional<BmpSize> size = BmpSizeOf(bmp);
    if (!size)
        return {};
    std::vector<uint32_t> pixels(stride * size->height, 0);
    EXPECT_TRUE(DecodeBmp(bmp, pixels.data(), stride));
    return pixels;
}

const std::vector<uint32_t> kPalette = {0x000000, 0xff0000, 0x00ff00, 0x0000ff, 0xffffff};

TEST(BmpDecodeTest, ReadsEachKindTopRowFirst) {
    struct Case {
        const char* name;
        Spec spec;
        std::vector<std::vector<uint8_t>> rows;
        std::vector<uint32_t> pixels; // 2x2, top row first
    };
    // With 4 bits the high half of a byte is the left pixel: 0x12 is entries 1 and 2, red and
    // green. With 1 bit the top bit is leftmost, so 0x40 is black, white. The 24 and 32 bit rows
    // hold blue, green, red, and the fourth byte, 9 here, must not reach the alpha. In 0x1f the
    // second index is 15, past the five entries.
    const Case cases[] = {
        {"4 bits, bottom-up",
         {2, 2, 4, 0, kPalette},
         {{0x34}, {0x12}},
         {kRed, kGreen, kBlue, kWhite}},
        {"4 bits, top-down",
         {2, -2, 4, 0, kPalette},
         {{0x12}, {0x34}},
         {kRed, kGreen, kBlue, kWhite}},
        {"8 bits", {2, 2, 8, 0, kPalette}, {{3, 4}, {1, 2}}, {kRed, kGreen, kBlue, kWhite}},
        {"1 bit",
         {2, 2, 1, 0, {0x000000, 0xffffff}},
         {{0x40}, {0x80}},
         {kWhite, kBlack, kBlack, kWhite}},
        {"24 bits",
         {2, 2, 24, 0, {}},
         {{0xff, 0, 0, 0xff, 0xff, 0xff}, {0, 0, 0xff, 0, 0xff, 0}},
         {kRed, kGreen, kBlue, kWhite}},
        {"32 bits",
         {2, 2, 32, 0, {}},
         {{0xff, 0, 0, 9, 0xff, 0xff, 0xff, 9}, {0, 0, 0xff, 9, 0, 0xff, 0, 9}},
         {kRed, kGreen, kBlue, kWhite}},
        {"an index beyond the palette is black", {2, 1, 4, 0, kPalette}, {{0x1f}}, {kRed, kBlack}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bmp = Bmp(c.spec, c.rows);
        const std::optional<BmpSize> size = BmpSizeOf(bmp);
        ASSERT_TRUE(size) << c.name;
        EXPECT_EQ(size->width, 2) << c.name;
        EXPECT_EQ(size->height, std::abs(c.spec.height)) << c.name;
        std::vector<uint32_t> expected = c.pixels;
        EXPECT_EQ(Decoded(bmp, 2), expected) << c.name;
    }
}

TEST(BmpDecodeTest, RowsArePaddedInTheFileAndLaidOutByTheStride) {
    // Three 4-bit pixels take two bytes of a four-byte row; the output rows are five apart.
    const std::vector<uint8_t> bmp = Bmp({3, 2, 4, 0, kPalette}, {{0x44, 0x40}, {0x12, 0x30}});
    const std::vector<uint32_t> pixels = Decoded(bmp, 5);
    const std::vector<uint32_t> expected = {kRed,   kGreen, kBlue,  0, 0,
                                            kWhite, kWhite, kWhite, 0, 0};
    EXPECT_EQ(pixels, expected);
}

TEST(BmpDecodeTest, RefusesWhatItCannotReadWithoutWriting) {
    const Spec good{2, 2, 4, 0, kPalette};
    const std::vector<std::vector<uint8_t>> rows = {{0x12}, {0x34}};
    std::vector<uint8_t> notBm = Bmp(good, rows);
    notBm[0] = 'X';
    std::vector<uint8_t> truncated = Bmp(good, rows);
    // The byte cut off is padding of the last row, so a file must hold its rows in full, padding
    // included.
    truncated.resize(truncated.size() - 1);
    std::vector<uint8_t> pixelsInsidePalette = Bmp(good, rows);
    // The palette runs from 54 to 74, so an offset of 60 falls among its entries.
    Put32(pixelsInsidePalette, 10, 60);
    std::vector<uint8_t> hugeHeader = Bmp(good, rows);
    Put32(hugeHeader, 14, 100000);
    const struct {
        const char* name;
        std::vector<uint8_t> bmp;
    } cases[] = {
        {"empty", {}},
        {"not a bitmap", notBm},
        {"a row short", truncated},
        {"run-length compressed", Bmp({2, 2, 4, 2, kPalette}, rows)},
        {"16 bits", Bmp({2, 2, 16, 0, {}}, {{0, 0, 0, 0}, {0, 0, 0, 0}})},
        {"no width", Bmp({0, 2, 4, 0, kPalette}, rows)},
        {"no height", Bmp({2, 0, 4, 0, kPalette}, {})},
        {"more colours than 4 bits hold", Bmp({2, 2, 4, 0, kPalette, 17}, rows)},
        {"rows starting inside the palette", pixelsInsidePalette},
        {"a header longer than the file", hugeHeader},
        {"wider than any picture", Bmp({1 << 20, 1, 8, 0, kPalette}, {})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(BmpSizeOf(c.bmp)) << c.name;
        // One pixel is room enough because a refused file must leave the output alone; the 7 would
        // reveal a write.
        uint32_t pixel = 7;
        EXPECT_FALSE(DecodeBmp(c.bmp, &pixel, 2)) << c.name;
        EXPECT_EQ(pixel, 7u) << c.name;
    }
    // A stride below the width is refused as well.
    std::vector<uint32_t> out(4, 7);
    EXPECT_FALSE(DecodeBmp(Bmp(good, rows), out.data(), 1));
    EXPECT_EQ(out, std::vector<uint32_t>(4, 7));
}

} // namespace
