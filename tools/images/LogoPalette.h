#pragma once

#include "IndexedImage.h"

#include <cstdint>

namespace images::logo {

// Palette of the title logo and the icon. Ramps run dark to light.
inline constexpr std::uint8_t kBackground = 0; // black
inline constexpr std::uint8_t kGoldFirst = 1;
inline constexpr int kGoldShades = 8;
inline constexpr std::uint8_t kOutline = 9;
inline constexpr std::uint8_t kBlueFirst = 10;
inline constexpr int kBlueShades = 5;
inline constexpr std::uint8_t kGlint = 15;

const Palette& palette();

} // namespace images::logo
