#pragma once
// What both reference savers (X and Wayland) share: the picture they draw and how it moves,
// with the velocities of the saver's fastest setting and its bounce.

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace reference {

constexpr int kPictureWidth = 135;
constexpr int kPictureHeight = 269;
constexpr long kTickMs = 200;
constexpr int kSpeed = 50;
constexpr uint32_t kPictureColour = 0xC06040;
constexpr uint32_t kTrimColour = 0x402010;
constexpr int kTrimWidth = 12;
constexpr long kNsPerMs = 1000000;
constexpr long kMsPerS = 1000;

inline long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * kMsPerS + t.tv_nsec / kNsPerMs;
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
