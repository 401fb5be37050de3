/*
 * Compares the area with the sprite and returns a drawing factor; an area equal to the sprite in
 * either direction already counts as too small.
 */
#include "SpriteScale.h"

#include <algorithm>

namespace {
constexpr double kShareOfSmallArea = 0.5;
}

double SpriteScaleFor(int areaWidth, int areaHeight, int spriteWidth, int spriteHeight) {
    if (areaWidth > spriteWidth && areaHeight > spriteHeight)
        return 1.0;
    // An area 100 wide and a sprite 135 wide give 50 / 135, about 0.37; raising the area to 1
    // keeps the factor above zero.
    const double byWidth = kShareOfSmallArea * std::max(areaWidth, 1) / spriteWidth;
    const double byHeight = kShareOfSmallArea * std::max(areaHeight, 1) / spriteHeight;
    return std::min({byWidth, byHeight, 1.0});
}
