#pragma once

#include "IndexedImage.h"

#include <cstdint>

namespace images::sprite {

// Roles of the indices in the palette shared by all eleven sprite views. Every ramp runs
// from its darkest shade (first index) to its lightest.
inline constexpr std::uint8_t kBackground = 0; // black
inline constexpr std::uint8_t kBodyFirst = 1;
inline constexpr int kBodyShades = 9;
inline constexpr std::uint8_t kPlateFirst = 10; // the notice panel's plate
inline constexpr int kPlateShades = 3;
inline constexpr std::uint8_t kFrameFirst = 13; // the notice panel's frame
inline constexpr int kFrameShades = 2;
inline constexpr std::uint8_t kInk = 15; // the lines on the notice panel

const Palette& palette();

} // namespace images::sprite
