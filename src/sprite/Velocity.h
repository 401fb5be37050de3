#pragma once
// Random velocity components: uniform over -(speed div 3 + 1) .. speed - 1 - speed div 3,
// never 0, leaning towards down and right.

#include <cstdint>
#include <functional>

// The smallest speed that can move the sprite both ways. A stored speed below it would draw
// only -1 and trap the sprite at the top and left edges, so velocities are drawn as for it.
inline constexpr int16_t kMinUsableSpeed = 2;

// Draws from a source giving a uniform 0 .. n - 1 (Random by default).
using RandomSource = std::function<uint16_t(uint16_t n)>;

// A negative speed raises "Range check error".
int16_t DrawVelocity(int16_t speed, const RandomSource& random);

// The smallest and largest component DrawVelocity can give for `speed`.
int32_t MinVelocity(int16_t speed);
int32_t MaxVelocity(int16_t speed);
