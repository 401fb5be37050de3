#pragma once

#include <cstdint>
#include <span>

namespace images {

// CRC-32 as used by PNG chunks (reflected, polynomial 0xEDB88320).
std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);

// Adler-32 as used by the zlib stream trailer.
std::uint32_t adler32(std::span<const std::uint8_t> data);

} // namespace images
