#pragma once

#include "ByteSink.h"
#include "IndexedImage.h"

#include <optional>

namespace images {

// A palette PNG, 4 bits per pixel, with the image's 16 colours. If transparentIndex is
// given, that palette entry is fully transparent and all others opaque.
Bytes encodePngIndexed(const IndexedImage& image, std::optional<std::uint8_t> transparentIndex);

// A truecolour PNG from packed R, G, B bytes, rows top to bottom.
Bytes encodePngRgb(int width, int height, const Bytes& rgb);

} // namespace images
