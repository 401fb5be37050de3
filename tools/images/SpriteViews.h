#pragma once

#include "SpriteSize.h"

#include <array>
#include <string_view>

namespace images {

inline constexpr int kTurnSteps = 16; // 22.5 degrees each

enum class SpriteView {
    Front,
    Front5,
    Front6,
    Front7,
    Front8,
    Right,
    Left,
    Sides,
    Corner,
    View34,
    View14,
};

struct SpriteViewFile {
    SpriteView view;
    std::string_view fileName;
};

inline constexpr std::array<SpriteViewFile, 11> kSpriteViewFiles = {{
    {SpriteView::Front, "ImageSkelbinFront.bmp"},
    {SpriteView::Front5, "ImageSkelbinFront5.bmp"},
    {SpriteView::Front6, "ImageSkelbinFront6.bmp"},
    {SpriteView::Front7, "ImageSkelbinFront7.bmp"},
    {SpriteView::Front8, "ImageSkelbinFront8.bmp"},
    {SpriteView::Right, "ImageSkelbinRight.bmp"},
    {SpriteView::Left, "ImageSkelbinLeft.bmp"},
    {SpriteView::Sides, "ImageSkelbinSides.bmp"},
    {SpriteView::Corner, "ImageSkelbinCorner.bmp"},
    {SpriteView::View34, "ImageSkelbin34.bmp"},
    {SpriteView::View14, "ImageSkelbin14.bmp"},
}};

// The picture shown at each step of one turn; step k is the box turned by k * 22.5 degrees,
// its front face moving to the right. The plain faces look alike, so one picture serves
// every angle that shows the same two plain faces.
inline constexpr std::array<SpriteView, kTurnSteps> kTurnCycle = {
    SpriteView::Front, SpriteView::Front6, SpriteView::Right,  SpriteView::Front7,
    SpriteView::Sides, SpriteView::View34, SpriteView::Corner, SpriteView::View14,
    SpriteView::Sides, SpriteView::View34, SpriteView::Corner, SpriteView::View14,
    SpriteView::Sides, SpriteView::Front8, SpriteView::Left,   SpriteView::Front5,
};

// The first step of the turn that shows the view: the angle it is drawn at.
int turnStepOf(SpriteView view);

} // namespace images
