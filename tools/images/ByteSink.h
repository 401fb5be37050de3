/*
 * Appends integers to a growing byte buffer in a fixed byte order, whatever the machine's own
 * order is.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace images {

using Bytes = std::vector<std::uint8_t>;

// Little-endian and big-endian appenders for the file encoders.
inline void putU16Le(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void putU32Le(Bytes& out, std::uint32_t v) {
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFFu));
    }
}

inline void putU32Be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFFu));
    }
}

} // namespace images
