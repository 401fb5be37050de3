#pragma once

#include "IndexedImage.h"
#include "StrokeFont.h"

#include <cstdint>
#include <span>

namespace images {

// How stroke letters are drawn: round tubes lit from the upper left, a dark outline, and
// a shadow pushed out towards the lower right.
struct LetterStyle {
    double radius = 3;          // half the stroke thickness, pixels
    double outline = 1;         // outline thickness outside the stroke, pixels
    Vec2 shadowOffset = {2, 2}; // furthest shadow offset, pixels
    std::uint8_t fillFirst = 1; // darkest index of the fill ramp
    int fillShades = 1;
    std::uint8_t highlight = 0; // index for the brightest glints
    std::uint8_t outlineIndex = 0;
    std::uint8_t shadowIndex = 0;
    bool dither = true;
};

// Draws the letters over `image`; pixels they do not reach keep their colour.
void drawLettering(IndexedImage& image, std::span<const Segment> centreLines,
                   const LetterStyle& style);

} // namespace images
