/*
 * Loads a whole BMP into memory, checks its headers field by field and unpacks the pixels into one
 * palette index per byte, top row first. The helpers u32 and u16 read little-endian fields and
 * throw if the file is too short for them. Checks come before the values they guard are used: the
 * bit depth is settled before it sizes the palette and divides bytes into pixels, and the rows
 * must fit the file before they are read.
 */
#include "BmpFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Assembles the value byte by byte, so the host's byte order and alignment do not matter: 28 00 00
// 00 in hex gives 40.
std::uint32_t u32(const std::vector<std::uint8_t>& d, std::size_t at) {
    if (at + 4 > d.size()) {
        throw std::runtime_error("file ends inside the header");
    }
    return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
           static_cast<std::uint32_t>(d[at + 2]) << 16 |
           static_cast<std::uint32_t>(d[at + 3]) << 24;
}

std::uint16_t u16(const std::vector<std::uint8_t>& d, std::size_t at) {
    if (at + 2 > d.size()) {
        throw std::runtime_error("file ends inside the header");
    }
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

} // namespace

std::filesystem::path assetPath(const std::string& name) {
    return std::filesystem::path(VANTUSAV_ASSETS_DIR) / name;
}

BmpFile readBmp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    // The extra parentheses around the first iterator stop this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    if (d.size() < kFileHeaderSize || d[0] != 'B' || d[1] != 'M') {
        throw std::runtime_error("no BM signature");
    }
    if (u32(d, 2) != d.size()) {
        throw std::runtime_error("file size field does not match the file");
    }
    const std::uint32_t pixelOffset = u32(d, 10);
    if (u32(d, 14) != kInfoHeaderSize) {
        throw std::runtime_error("not a BITMAPINFOHEADER");
    }
    BmpFile bmp;
    const auto width = static_cast<std::int32_t>(u32(d, 18));
    // Read as signed because a negative height marks a top-down bitmap; unsigned, it would look
    // like a huge positive one.
    const auto height = static_cast<std::int32_t>(u32(d, 22));
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("expected a positive width and a bottom-up (positive) height");
    }
    bmp.width = width;
    bmp.height = height;
    if (u16(d, 26) != 1) {
        throw std::runtime_error("planes must be 1");
    }
    bmp.bitsPerPixel = u16(d, 28);
    bmp.compression = u32(d, 30);
    if (bmp.bitsPerPixel != 1 && bmp.bitsPerPixel != 4 && bmp.bitsPerPixel != 8) {
        throw std::runtime_error("not a palette bitmap");
    }
    if (bmp.compression != 0) {
        throw std::runtime_error("compressed bitmap");
    }
    std::uint32_t colours = u32(d, 46);
    // Zero means the full palette for the depth: 1 << 4 = 16 colours at 4 bits.
    if (colours == 0) {
        colours = 1u << bmp.bitsPerPixel;
    }
    const std::size_t paletteAt = kFileHeaderSize + kInfoHeaderSize;
    if (paletteAt + colours * 4 > pixelOffset) {
        throw std::runtime_error("palette overlaps the pixels");
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = paletteAt + i * 4;
        // Entries are stored blue, green, red and a fourth byte that is skipped, so the order is
        // turned round here.
        bmp.palette.push_back({d[at + 2], d[at + 1], d[at]});
    }

    // Rows are padded to a multiple of 4 bytes. For 135 pixels at 4 bits: 540 bits, (540 + 31) /
    // 32 = 17 words, 68 bytes.
    const std::size_t stride =
        ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bmp.bitsPerPixel) + 31) / 32) *
        4;
    if (pixelOffset + stride * static_cast<std::size_t>(height) > d.size()) {
        throw std::runtime_error("pixel rows run past the end of the file");
    }
    const int perByte = 8 / bmp.bitsPerPixel;
    const int mask = (1 << bmp.bitsPerPixel) - 1;
    bmp.indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The file stores the bottom row first, so y = 0 reads the last stored row.
        const std::size_t row = pixelOffset + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t byte = d[row + static_cast<std::size_t>(x / perByte)];
            // The leftmost pixel is in the highest bits: at 4 bits, even x shifts by 4 and odd x
            // by 0.
            const int shift = 8 - bmp.bitsPerPixel * (x % perByte + 1);
            const auto index = static_cast<std::uint8_t>((byte >> shift) & mask);
            // A palette may be shorter than the depth allows; refusing such an index here means
            // colourAt finds an entry for every stored pixel.
            if (index >= colours) {
                throw std::runtime_error("pixel index outside the palette");
            }
            bmp.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)] = index;
        }
    }
    return bmp;
}
