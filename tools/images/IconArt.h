#pragma once

#include "IndexedImage.h"

namespace images {

// The program's icon at size x size pixels: "VS" in the logo's gold letters on a rounded
// blue tile, in the logo's palette. Index 0 (black) is only used outside the tile.
IndexedImage drawIcon(int size);

} // namespace images
