#pragma once

#include "IndexedImage.h"

namespace images {

inline constexpr int kLogoWidth = 180;
inline constexpr int kLogoHeight = 100;

// The title logo: "VANTU" over "SKELBIN" in shaded gold letters on black.
IndexedImage drawLogo();

} // namespace images
