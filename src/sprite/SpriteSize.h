#pragma once
// The sprite's pictures in pixels: the picture generator draws them at this size and the window
// lays the sprite out at it. Constants only, so the generator can use them without the program.

inline constexpr int kSpriteWidth = 135;
inline constexpr int kSpriteHeight = 269;
