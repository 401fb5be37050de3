/*
 * Turns the bytes of a bitmap file into 32-bit pixels. Parse checks the headers and works out
 * where palette and rows lie; BmpSizeOf stops there, while DecodeBmp goes on to convert row by row
 * through Pixel. The readers below Parse test no file bounds themselves, so every offset they use
 * must have been proved by Parse first.
 */
#include "BmpDecode.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kPixelOffsetAt = 10;
constexpr uint32_t kInfoHeaderBytes = 40; // BITMAPINFOHEADER; the later V4 and V5 extend it
constexpr uint32_t kUncompressed = 0;
constexpr size_t kPaletteEntryBytes = 4; // blue, green, red, unused
// Far beyond any picture of the layout, small enough that no size computation overflows.
constexpr int64_t kMaxSide = 16384;
constexpr uint32_t kOpaque = 0xff000000;

uint32_t U32(std::span<const uint8_t> b, size_t at) {
    // Little-endian. The caller vouches for four readable bytes at `at`. The top byte is made
    // unsigned before its shift, to keep it out of an int's sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t Rgb(uint8_t blue, uint8_t green, uint8_t red) {
    return kOpaque | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
}

struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    size_t palette = 0; // where the palette starts
    size_t colors = 0;
    size_t pixels = 0; // where the rows start
    size_t rowBytes = 0;
};

std::optional<Layout> Parse(std::span<const uint8_t> b) {
    if (b.size() < kFileHeaderBytes + kInfoHeaderBytes || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    const uint32_t headerBytes = U32(b, kFileHeaderBytes);
    // The size test above guarantees at least 54 bytes, so this subtraction cannot wrap.
    if (headerBytes < kInfoHeaderBytes || headerBytes > b.size() - kFileHeaderBytes)
        return std::nullopt;
    Layout l;
    const auto width = static_cast<int32_t>(U32(b, kFileHeaderBytes + 4));
    const auto height = static_cast<int32_t>(U32(b, kFileHeaderBytes + 8));
    l.bits = U16(b, kFileHeaderBytes + 14);
    const uint32_t compression = U32(b, kFileHeaderBytes + 16);
    const uint32_t colorsUsed = U32(b, kFileHeaderBytes + 32);
    // The height is negated in 64 bits because the lowest int32_t has no positive counterpart.
    // Once past this test, negating it as an int below is sound.
    if (width <= 0 || height == 0 || width > kMaxSide || -static_cast<int64_t>(height) > kMaxSide ||
        height > kMaxSide || compression != kUncompressed)
        return std::nullopt;
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24 && l.bits != 32)
        return std::nullopt;
    l.width = width;
    l.topDown = height < 0;
    l.height = l.topDown ? -height : height;
    l.palette = kFileHeaderBytes + headerBytes;
    if (l.bits <= 8) {
        const size_t most = size_t{1} << l.bits;
        // Zero stands for a full palette, for example 16 colours at 4 bits; a count beyond what
        // the index can reach is refused.
        l.colors = colorsUsed == 0 ? most : colorsUsed;
        if (l.colors > most)
            return std::nullopt;
    }
    l.pixels = U32(b, kPixelOffsetAt);
    // Rows are padded to whole 4-byte units: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes.
    l.rowBytes = (static_cast<size_t>(l.width) * l.bits + 31) / 32 * 4;
    // The order matters: the start of the rows is held within the file before it is subtracted
    // from the size. Dividing what remains by the row size then tells how many whole rows are
    // there. As the rows start after the palette, the palette lies within the file too.
    if (l.pixels < l.palette + l.colors * kPaletteEntryBytes || l.pixels > b.size() ||
        (b.size() - l.pixels) / l.rowBytes < static_cast<size_t>(l.height))
        return std::nullopt;
    return l;
}

uint32_t PaletteColor(std::span<const uint8_t> b, const Layout& l, size_t index) {
    if (index >= l.colors)
        return kOpaque; // an index the palette lacks: black
    const size_t at = l.palette + index * kPaletteEntryBytes;
    return Rgb(b[at], b[at + 1], b[at + 2]);
}

uint32_t Pixel(std::span<const uint8_t> b, const Layout& l, const uint8_t* row, int x) {
    switch (l.bits) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        return PaletteColor(b, l, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        // The left pixel of a pair is the high half: x = 3 reads the low half of byte 1.
        return PaletteColor(b, l, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xf);
    case 8:
        return PaletteColor(b, l, row[x]);
    case 24:
        return Rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    default:
        // 32 bits per pixel; the fourth byte is ignored and the result is opaque.
        return Rgb(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
    }
}

} // namespace

std::optional<BmpSize> BmpSizeOf(std::span<const uint8_t> bmp) {
    const std::optional<Layout> l = Parse(bmp);
    if (!l)
        return std::nullopt;
    return BmpSize{l->width, l->height};
}

bool DecodeBmp(std::span<const uint8_t> bmp, uint32_t* pixels, size_t stride) {
    const std::optional<Layout> l = Parse(bmp);
    // A stride below the width would let rows overwrite each other, so it is refused before
    // anything is written.
    if (!l || stride < static_cast<size_t>(l->width))
        return false;
    for (int y = 0; y < l->height; ++y) {
        const int stored = l->topDown ? y : l->height - 1 - y; // rows are kept bottom-up
        const uint8_t* row = bmp.data() + l->pixels + static_cast<size_t>(stored) * l->rowBytes;
        uint32_t* out = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < l->width; ++x)
            out[x] = Pixel(bmp, *l, row, x);
    }
    return true;
}
