#pragma once
// What both reference savers (X and Wayland) share: the pictures they draw, the turn they show
// them in, and how they move, with the velocities of the saver's fastest setting and its bounce.

#include "SpriteSize.h"
#include "SpriteTurn.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace reference {

constexpr int kPictureWidth = kSpriteWidth;
constexpr int kPictureHeight = kSpriteHeight;
// As many pictures as the box has, one a step in the saver's turn: a new one every tick.
constexpr int kPictureCount = kSpriteFrameCount;
constexpr long kTickMs = 200;
constexpr int kSpeed = 50;
constexpr uint32_t kPictureColour = 0xC06040;
constexpr uint32_t kTrimColour = 0x402010;
constexpr int kTrimWidth = 12;
// Picture `i` has a band of the trim's colour this far from the left per picture, so that each
// looks different from the one before.
constexpr int kBandStep = (kPictureWidth - 2 * kTrimWidth) / kPictureCount;
constexpr long kNsPerMs = 1000000;
constexpr long kMsPerS = 1000;

inline long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * kMsPerS + t.tv_nsec / kNsPerMs;
}

// The picture shown at `step` (counting from 0, any number): the saver's turn.
inline int PictureAt(unsigned step) {
    return static_cast<int>(kTurn[step % kTurn.size()]);
}

// Whether pixel (x, y) of picture `picture` is the trim's colour rather than the picture's.
inline bool IsTrim(int picture, int x, int y) {
    const int band = kTrimWidth + picture * kBandStep;
    return x < kTrimWidth || y < kTrimWidth || x >= kPictureWidth - kTrimWidth ||
           y >= kPictureHeight - kTrimWidth || (x >= band && x < band + kBandStep);
}

// As the saver draws them: -(speed / 3 + 1) to speed - 1 - speed / 3, never 0.
inline int Velocity() {
    int v = std::rand() % kSpeed - kSpeed / 3;
    return v <= 0 ? v - 1 : v;
}

// A new velocity until the next step stays within 0..limit; 0 when nothing can.
inline void Bounce(int position, int& velocity, int limit) {
    if (limit < 0) {
        velocity = 0;
        return;
    }
    while (position + velocity < 0 || position + velocity > limit)
        velocity = Velocity();
}

} // namespace reference
