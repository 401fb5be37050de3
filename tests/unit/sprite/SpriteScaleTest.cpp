/*
 * Checks the factor that shrinks a 135 x 269 sprite to its area: 1.0 when the area is larger in
 * both directions, otherwise a value between 0 and 1.
 */
#include "SpriteScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kW = 135, kH = 269;

TEST(SpriteScale, FullSizeWhereverTheSpriteFitsWithRoomToMove) {
    EXPECT_EQ(SpriteScaleFor(1920, 1080, kW, kH), 1.0);
    EXPECT_EQ(SpriteScaleFor(136, 270, kW, kH), 1.0) << "one pixel to spare is room";
}

TEST(SpriteScale, ASmallWindowGetsASpriteThatFitsAndCanMove) {
    struct Area {
        int w, h;
    };
    // 135 x 269 equals the sprite and 400 x 269 has spare width only, so full size would leave no
    // vertical movement in either.
    for (const Area a : {Area{300, 200}, Area{135, 269}, Area{400, 269}, Area{100, 1000},
                         Area{40, 30}, Area{1, 1}, Area{0, 0}}) {
        const double s = SpriteScaleFor(a.w, a.h, kW, kH);
        EXPECT_GT(s, 0.0) << a.w << "x" << a.h;
        EXPECT_LT(s, 1.0) << a.w << "x" << a.h;
        // With a side of 1 only a rounded size of 0 would be smaller, and with 0 nothing would.
        if (a.w >= 2 && a.h >= 2) {
            EXPECT_LT(std::lround(kW * s), a.w) << a.w << "x" << a.h;
            EXPECT_LT(std::lround(kH * s), a.h) << a.w << "x" << a.h;
        }
    }
    // The preview pane of a saver host: the box about half the pane's height.
    EXPECT_NEAR(SpriteScaleFor(300, 200, kW, kH) * kH, 100.0, 1.0);
}

} // namespace
