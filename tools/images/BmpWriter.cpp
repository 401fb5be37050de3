/*
 * Encodes an indexed image as a complete bitmap file in memory. The sizes are worked out first,
 * because the headers at the front already state the file length and where the pixels begin.
 * Headers, palette and rows are then appended strictly in file order, so moving one write shifts
 * everything behind it.
 */
#include "BmpWriter.h"

namespace images {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteBytes = kPaletteSize * 4;
constexpr std::uint16_t kBitsPerPixel = 4;
constexpr std::uint32_t kCompressionNone = 0;   // BI_RGB
constexpr std::uint32_t kPixelsPerMetre = 3780; // 96 pixels per inch

// Rounds the row up to whole 32-bit words: 33 pixels are 132 bits, which takes 5 words or 20
// bytes.
std::uint32_t rowStride(int width) {
    const auto bits = static_cast<std::uint32_t>(width) * kBitsPerPixel;
    return ((bits + 31u) / 32u) * 4u;
}

} // namespace

Bytes encodeBmp4(const IndexedImage& image) {
    const std::uint32_t stride = rowStride(image.width());
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(image.height());
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteBytes;

    Bytes out;
    out.reserve(pixelOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    putU32Le(out, pixelOffset + pixelBytes);
    putU32Le(out, 0); // two reserved words
    putU32Le(out, pixelOffset);

    putU32Le(out, kInfoHeaderSize);
    putU32Le(out, static_cast<std::uint32_t>(image.width()));
    putU32Le(out, static_cast<std::uint32_t>(image.height())); // positive: bottom-up
    putU16Le(out, 1);                                          // planes
    putU16Le(out, kBitsPerPixel);
    putU32Le(out, kCompressionNone);
    putU32Le(out, pixelBytes);
    putU32Le(out, kPixelsPerMetre);
    putU32Le(out, kPixelsPerMetre);
    putU32Le(out, kPaletteSize); // colours used
    putU32Le(out, 0);            // all colours important

    for (const Rgb& c : image.palette()) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }

    for (int y = image.height() - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.width(); x += 2) {
            const std::uint8_t high = image.at(x, y);
            // An odd width leaves the last byte half used; its low half becomes 0.
            const std::uint8_t low = x + 1 < image.width() ? image.at(x + 1, y) : 0;
            // The left pixel takes the high half. Indices must stay below 16, or they would spill
            // into the neighbouring pixel.
            out.push_back(static_cast<std::uint8_t>((high << 4) | low));
        }
        out.resize(rowStart + stride, 0);
    }
    return out;
}

} // namespace images
