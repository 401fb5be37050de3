#pragma once
// The 16-step rotation cycle over the eleven sprite pictures.

#include <cstdint>

enum class TSpriteFrame : uint8_t {
    Front,
    Front5,
    Front6,
    Front7,
    Front8,
    Right,
    Left,
    Sides,
    Corner,
    Pic34,
    Pic14,
};

inline constexpr int kSpriteFrameCount = 11;
inline constexpr uint16_t kFirstFrameStep = 1;
inline constexpr uint16_t kFrameStepCount = 16;

struct TCycleStep {
    bool hideAll;      // a step outside the cycle: hide every picture, show none
    TSpriteFrame hide; // when !hideAll
    TSpriteFrame show; // when !hideAll
    uint16_t next;
};

// What one tick does at `frameStep`; any step outside 1..16 restarts the cycle.
TCycleStep CycleStepFor(uint16_t frameStep);
