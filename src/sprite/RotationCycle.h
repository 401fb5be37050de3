#pragma once
// The rotation cycle as the timer steps through it: the turn of SpriteTurn.h, one step a tick.

#include "SpriteTurn.h"

#include <array>
#include <cstdint>

using TSpriteFrameOrder = std::array<TSpriteFrame, kSpriteFrameCount>;
// The order in which all eleven pictures are hidden, and the one in which they are moved.
inline constexpr TSpriteFrameOrder kHideAllOrder{
    TSpriteFrame::Front,  TSpriteFrame::Corner, TSpriteFrame::Left,  TSpriteFrame::Right,
    TSpriteFrame::Sides,  TSpriteFrame::Pic14,  TSpriteFrame::Pic34, TSpriteFrame::Front5,
    TSpriteFrame::Front6, TSpriteFrame::Front7, TSpriteFrame::Front8};
inline constexpr TSpriteFrameOrder kMoveAllOrder{
    TSpriteFrame::Sides,  TSpriteFrame::Front,  TSpriteFrame::Corner, TSpriteFrame::Left,
    TSpriteFrame::Right,  TSpriteFrame::Pic14,  TSpriteFrame::Pic34,  TSpriteFrame::Front5,
    TSpriteFrame::Front6, TSpriteFrame::Front7, TSpriteFrame::Front8};
inline constexpr uint16_t kFirstFrameStep = 1;
inline constexpr uint16_t kFrameStepCount = kTurnSteps;

struct TCycleStep {
    bool hideAll;      // a step outside the cycle: hide every picture, show none
    TSpriteFrame hide; // when !hideAll
    TSpriteFrame show; // when !hideAll
    uint16_t next;
};

// What one tick does at `frameStep`; any step outside 1..16 restarts the cycle.
TCycleStep CycleStepFor(uint16_t frameStep);
