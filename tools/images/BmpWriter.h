#pragma once

#include "ByteSink.h"
#include "IndexedImage.h"

namespace images {

// A 4 bits per pixel Windows bitmap: BITMAPFILEHEADER, BITMAPINFOHEADER (BI_RGB),
// a 16-entry palette and bottom-up rows padded to whole 32-bit words.
Bytes encodeBmp4(const IndexedImage& image);

} // namespace images
