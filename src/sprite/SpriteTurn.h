#pragma once
// The box's turn: its eleven pictures and the one shown at each of the 16 steps of a turn. The
// picture generator draws each picture at the first step that shows it, and the window shows
// them in this order. Constants only, so the generator can use them without the program.

#include <array>
#include <cstdint>
#include <string_view>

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

// Each frame's picture: the window's name for it, and its file in assets/ with ".bmp" added.
inline constexpr std::array<std::string_view, kSpriteFrameCount> kSpriteFramePictures{
    "ImageSkelbinFront",  "ImageSkelbinFront5", "ImageSkelbinFront6", "ImageSkelbinFront7",
    "ImageSkelbinFront8", "ImageSkelbinRight",  "ImageSkelbinLeft",   "ImageSkelbinSides",
    "ImageSkelbinCorner", "ImageSkelbin34",     "ImageSkelbin14"};

inline constexpr int kTurnSteps = 16; // 22.5 degrees each

// The picture shown at each step of one turn; step k is the box turned by k * 22.5 degrees,
// its front face moving to the right. The plain faces look alike, so one picture serves every
// angle that shows the same two plain faces.
inline constexpr std::array<TSpriteFrame, kTurnSteps> kTurn{
    TSpriteFrame::Front, TSpriteFrame::Front6, TSpriteFrame::Right,  TSpriteFrame::Front7,
    TSpriteFrame::Sides, TSpriteFrame::Pic34,  TSpriteFrame::Corner, TSpriteFrame::Pic14,
    TSpriteFrame::Sides, TSpriteFrame::Pic34,  TSpriteFrame::Corner, TSpriteFrame::Pic14,
    TSpriteFrame::Sides, TSpriteFrame::Front8, TSpriteFrame::Left,   TSpriteFrame::Front5,
};
