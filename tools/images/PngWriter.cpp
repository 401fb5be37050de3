/*
 * Builds whole PNG files in memory. Both encoders turn pixels into raw rows, each led by a filter
 * byte, and pass them with a header and optional palette data to assemble. That function wraps
 * everything in checksummed chunks, with the rows inside an uncompressed zlib stream.
 */
#include "PngWriter.h"

#include "Checksums.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace images {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kIndexedBitDepth = 4;
constexpr std::uint8_t kRgbBitDepth = 8;
// zlib header: deflate, 32 KiB window, no preset dictionary, check bits valid.
constexpr std::uint8_t kZlibCmf = 0x78;
// The two header bytes read as one number must be a multiple of 31: 0x7801 is 30721, or 31 * 991.
constexpr std::uint8_t kZlibFlg = 0x01;
// The length field of a stored block has 16 bits.
constexpr std::size_t kMaxStoredBlock = 65535;

void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
    // The length counts the data alone, without the type or the checksum.
    putU32Be(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length. It is computed before putU32Be appends
    // to out, because growing the vector could leave this span dangling.
    const std::span<const std::uint8_t> covered(out.data() + typeStart, out.size() - typeStart);
    putU32Be(out, crc32(covered));
}

// A zlib stream of uncompressed ("stored") deflate blocks: larger files, but nothing to
// get wrong and the same bytes everywhere.
Bytes zlibStored(const Bytes& raw) {
    Bytes out{kZlibCmf, kZlibFlg};
    std::size_t pos = 0;
    // Runs at least once, so empty input still gets a final block. 70000 bytes become blocks of
    // 65535 and 4465.
    do {
        const std::size_t len = std::min(kMaxStoredBlock, raw.size() - pos);
        const bool last = pos + len == raw.size();
        // Bit 0 marks the last block and the next two bits, both zero, mean stored; the rest pads
        // to a whole byte.
        out.push_back(last ? 1 : 0);
        putU16Le(out, static_cast<std::uint16_t>(len));
        putU16Le(out, static_cast<std::uint16_t>(~len & 0xFFFFu));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    // Taken over the uncompressed bytes and written big-endian, unlike the little-endian block
    // lengths.
    putU32Be(out, adler32(raw));
    return out;
}

Bytes header(int width, int height, std::uint8_t bitDepth, std::uint8_t colourType) {
    Bytes ihdr;
    putU32Be(ihdr, static_cast<std::uint32_t>(width));
    putU32Be(ihdr, static_cast<std::uint32_t>(height));
    ihdr.push_back(bitDepth);
    ihdr.push_back(colourType);
    ihdr.push_back(0); // deflate
    ihdr.push_back(0); // adaptive filtering
    ihdr.push_back(0); // no interlace
    return ihdr;
}

Bytes assemble(const Bytes& ihdr, const Bytes& plte, const Bytes& trns, const Bytes& raw) {
    Bytes out(kSignature.begin(), kSignature.end());
    putChunk(out, "IHDR", ihdr);
    // PNG wants the palette before the transparency data, and both before the image data. Empty
    // ones are left out.
    if (!plte.empty()) {
        putChunk(out, "PLTE", plte);
    }
    if (!trns.empty()) {
        putChunk(out, "tRNS", trns);
    }
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

} // namespace

Bytes encodePngIndexed(const IndexedImage& image, std::optional<std::uint8_t> transparentIndex) {
    Bytes plte;
    for (const Rgb& c : image.palette()) {
        plte.push_back(c.r);
        plte.push_back(c.g);
        plte.push_back(c.b);
    }
    Bytes trns;
    if (transparentIndex) {
        if (*transparentIndex >= kPaletteSize) {
            throw std::invalid_argument("transparent index outside the palette");
        }
        constexpr std::uint8_t kOpaque = 255;
        trns.assign(kPaletteSize, kOpaque);
        trns[*transparentIndex] = 0;
    }
    Bytes raw;
    for (int y = 0; y < image.height(); ++y) {
        raw.push_back(kFilterNone);
        for (int x = 0; x < image.width(); x += 2) {
            const std::uint8_t high = image.at(x, y);
            // An odd width pads the last byte with a zero: 5 pixels take 3 bytes. Indices 3 and 12
            // pack to 0x3C.
            const std::uint8_t low = x + 1 < image.width() ? image.at(x + 1, y) : 0;
            raw.push_back(static_cast<std::uint8_t>((high << 4) | low));
        }
    }
    return assemble(header(image.width(), image.height(), kIndexedBitDepth, kColourTypePalette),
                    plte, trns, raw);
}

Bytes encodePngRgb(int width, int height, const Bytes& rgb) {
    // The signs are tested first, since a negative size would turn into a huge unsigned one. The
    // exact length match keeps the row copies below inside the buffer.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        throw std::invalid_argument("RGB buffer does not match the image size");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    Bytes raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(kFilterNone);
        const auto row =
            rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return assemble(header(width, height, kRgbBitDepth, kColourTypeRgb), {}, {}, raw);
}

} // namespace images
