/*
 * Computes two checksums over byte spans, the CRC through a table built at compile time.
 */
#include "Checksums.h"

#include <array>

namespace images {

namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr std::uint32_t kAdlerModulus = 65521u;

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) ? (kCrcPolynomial ^ (c >> 1)) : (c >> 1);
        }
        table[n] = c;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

} // namespace

std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
    // Inverting on entry and exit lets an earlier result be passed in as crc to continue over the
    // next block.
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::uint8_t byte : data) {
        c = kCrcTable[(c ^ byte) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % kAdlerModulus;
        // Uses the a just updated: the single byte 97 gives a = 98, b = 98 and the result
        // 0x00620062.
        b = (b + a) % kAdlerModulus;
    }
    return (b << 16) | a;
}

} // namespace images
