#pragma once
// Keeping the sprite inside its area: when the next step on an axis would pass an edge,
// new random components are drawn until one keeps the sprite inside.

#include <cstdint>
#include <functional>

using VelocityDraw = std::function<int16_t()>;

// The area on one axis is 0 .. limit for the sprite's position (limit is the window's
// outer size less the sprite's size). Draws new components while position + velocity lies
// outside; both edges are inside. Returns true when it drew.
//
// If no component that `speed` can give would land inside (an area too small for the
// sprite, or a sprite left far outside by a shrinking screen), it does not loop: the
// velocity becomes the component that heads back fastest, or 0 when the sprite cannot fit.
bool FitAxis(int32_t position, int32_t& velocity, int32_t limit, int16_t speed,
             const VelocityDraw& draw);

// True when some component that `speed` can give lands inside.
bool AxisCanFit(int32_t position, int32_t limit, int16_t speed);
