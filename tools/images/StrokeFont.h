#pragma once

#include "Geometry.h"

#include <string_view>
#include <vector>

namespace images {

// A straight piece of a letter's centre line.
struct Segment {
    Vec2 a;
    Vec2 b;
};

// Capital letters drawn as centre lines, in units of the cap height: y runs down from 0 at
// the cap line to 1 at the baseline, x from 0 to `width`. Curves are cubic Bezier pieces
// cut into short segments.
struct Glyph {
    double width = 0;
    std::vector<Segment> segments;
};

// The letters of "VANTU SKELBIN"; throws std::invalid_argument for any other character.
const Glyph& glyphFor(char letter);

struct TextPlacement {
    Vec2 origin;           // pixel position of the first letter's cap-line left end
    double capHeight = 1;  // pixels
    double widthScale = 1; // < 1 for narrower letters
    double letterGap = 0;  // pixels between neighbouring letters' centre-line boxes
};

// The centre lines of `text` (letters only, no spaces) in pixel coordinates.
std::vector<Segment> layOutText(std::string_view text, const TextPlacement& placement);

// Width in pixels of the centre lines that layOutText would produce.
double textWidth(std::string_view text, const TextPlacement& placement);

} // namespace images
