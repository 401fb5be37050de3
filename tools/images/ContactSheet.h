#pragma once

#include "PictureSet.h"
#include "RgbCanvas.h"

namespace images {

// A preview of all pictures on grey: the sprite views in turn order at twice their size,
// then the logo, the glyph and the icons.
RgbCanvas contactSheet(const std::vector<Picture>& pictures);

} // namespace images
