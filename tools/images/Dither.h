#pragma once

namespace images {

// Ordered (4 x 4 Bayer) dithering onto a ramp of `levels` evenly spaced shades: returns
// the level 0..levels-1 for a value in 0..1 at pixel (x, y). Over any 4 x 4 block a
// constant value averages out to itself.
int ditherLevel(double value, int levels, int x, int y);

} // namespace images
