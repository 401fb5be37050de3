/*
 * Checks the geometry of a sprite that moves over several outputs placed in one shared coordinate
 * space. AreaOfOutputs gives the box around them, SpritePartOn cuts the sprite to one output, and
 * WindowOnOutput works out where a window of a given size lies. The tests feed them plain
 * rectangles of x, y, width and height, so no display is involved.
 */
#include "OutputLayout.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr LayoutRect kSprite{0, 0, 135, 269};

LayoutRect SpriteAt(int x, int y) {
    return {x, y, kSprite.width, kSprite.height};
}

TEST(OutputLayout, TheAreaIsTheBoxAroundEveryOutput) {
    struct Case {
        const char* name;
        std::vector<LayoutRect> outputs;
        LayoutRect area;
    };
    // The box may start at negative coordinates: from -500 to 1920 is 2420 wide, from -768 to 1080
    // is 1848 high. The unsized output lies at the origin, so counting it would pull the corner
    // from 100, 50 to 0, 0.
    for (const Case& c : {
             Case{"one", {{0, 0, 1920, 1080}}, {0, 0, 1920, 1080}},
             Case{"side by side, unequal",
                  {{0, 0, 1024, 768}, {1024, 0, 800, 600}},
                  {0, 0, 1824, 768}},
             Case{"one above, left of the origin",
                  {{0, 0, 1920, 1080}, {-500, -768, 1024, 768}},
                  {-500, -768, 2420, 1848}},
             Case{
                 "apart, with a gap", {{0, 0, 640, 480}, {1000, 500, 640, 480}}, {0, 0, 1640, 980}},
             Case{"an output not yet sized is left out",
                  {{0, 0, 0, 0}, {100, 50, 640, 480}},
                  {100, 50, 640, 480}},
             Case{"none", {}, {}},
         })
        EXPECT_EQ(AreaOfOutputs(c.outputs), c.area) << c.name;
}

TEST(OutputLayout, EachOutputShowsThePartOfTheSpriteOnIt) {
    const LayoutRect left{0, 0, 1024, 768};
    // This output is 168 rows shorter than its neighbour, which leaves a region below it that
    // belongs to the area but to no output.
    const LayoutRect right{1024, 0, 800, 600};
    struct Case {
        const char* name;
        LayoutRect sprite;
        std::optional<SpritePart> onLeft, onRight;
    };
    // A part's first rectangle is relative to the output, its second to the sprite. At x 1000 the
    // seam at 1024 leaves 24 columns on the left; the other 111 start at column 24 of the sprite
    // and at 0 on the right output. At y 450 the right output has 600 - 450 = 150 rows left. A
    // sprite at 889 ends exactly at 1024, and touching gives no part.
    for (const Case& c : {
             Case{"wholly on the left", SpriteAt(10, 20),
                  SpritePart{{10, 20, 135, 269}, {0, 0, 135, 269}}, std::nullopt},
             Case{"wholly on the right", SpriteAt(1100, 300), std::nullopt,
                  SpritePart{{76, 300, 135, 269}, {0, 0, 135, 269}}},
             Case{"across the seam", SpriteAt(1000, 100),
                  SpritePart{{1000, 100, 24, 269}, {0, 0, 24, 269}},
                  SpritePart{{0, 100, 111, 269}, {24, 0, 111, 269}}},
             Case{"across the seam, below the smaller output", SpriteAt(1000, 450),
                  SpritePart{{1000, 450, 24, 269}, {0, 0, 24, 269}},
                  SpritePart{{0, 450, 111, 150}, {24, 0, 111, 150}}},
             Case{"touching the seam from the left", SpriteAt(889, 0),
                  SpritePart{{889, 0, 135, 269}, {0, 0, 135, 269}}, std::nullopt},
             Case{"where no output is", SpriteAt(1200, 650), std::nullopt, std::nullopt},
         }) {
        EXPECT_EQ(SpritePartOn(left, c.sprite), c.onLeft) << c.name;
        EXPECT_EQ(SpritePartOn(right, c.sprite), c.onRight) << c.name;
    }
}

TEST(OutputLayout, AWindowLiesWhereTheCompositorCanHavePutIt) {
    const LayoutRect area{0, 0, 2048, 768};
    const LayoutRect left{0, 0, 1024, 768};
    const LayoutRect right{1024, 0, 1024, 768};
    struct Case {
        const char* name;
        LayoutRect output;
        int width, height;
        LayoutRect window;
    };
    // A window as large as the area lies at the area's corner, whichever output it is for. One
    // 1500 wide would run past the area if it started at 1024, so it is moved left to 2048 - 1500
    // = 548. A smaller window starts at its output's corner.
    for (const Case& c : {
             Case{"the left output's size", left, 1024, 768, left},
             Case{"the right output's size", right, 1024, 768, right},
             Case{"the whole area, for the left output", left, 2048, 768, area},
             Case{"the whole area, for the right output", right, 2048, 768, area},
             Case{"wider than its output, not all of the area",
                  right,
                  1500,
                  768,
                  {548, 0, 1500, 768}},
             Case{"smaller than its output", right, 800, 600, {1024, 0, 800, 600}},
         })
        EXPECT_EQ(WindowOnOutput(c.output, area, c.width, c.height), c.window) << c.name;
    // Left of and above the origin.
    EXPECT_EQ(WindowOnOutput({0, 0, 640, 480}, {-640, -480, 1280, 960}, 1280, 960),
              (LayoutRect{-640, -480, 1280, 960}));
}

} // namespace
