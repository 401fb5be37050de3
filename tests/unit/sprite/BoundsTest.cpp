#include "Bounds.h"

#include "Random.h"
#include "ScriptedDraw.h"
#include "Velocity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

struct InsideCase {
    int32_t position, velocity, limit;
};

void PrintTo(const InsideCase& c, std::ostream* os) {
    *os << "position " << c.position << ", velocity " << c.velocity << ", limit " << c.limit;
}

class StaysPut : public ::testing::TestWithParam<InsideCase> {};

TEST_P(StaysPut, NextPositionInsideDrawsNothing) {
    const InsideCase c = GetParam();
    Script none;
    int32_t v = c.velocity;
    EXPECT_FALSE(FitAxis(c.position, v, c.limit, 8, none.Draw()));
    EXPECT_EQ(v, c.velocity);
}

// Both edges are inside; a sprite at rest at 0, 0 (the plain dialog) stays there.
INSTANTIATE_TEST_SUITE_P(Edges, StaysPut,
                         ::testing::Values(InsideCase{5, -5, 100}, InsideCase{95, 5, 100},
                                           InsideCase{0, 0, 0}, InsideCase{0, 0, 27},
                                           InsideCase{50, 3, 100}));

TEST(FitAxis, DrawsUntilTheNextPositionIsInside) {
    // Two pixels above the limit, moving 5 down: 4 and 3 still pass it, 2 fits.
    Script s{{4, 3, 2}};
    int32_t v = 5;
    EXPECT_TRUE(FitAxis(98, v, 100, 8, s.Draw()));
    EXPECT_EQ(v, 2);
    EXPECT_EQ(s.next, 3u);
}

TEST(FitAxis, ASmallerComponentOfTheSameSignIsAcceptedNearAnEdge) {
    Script s{{1}};
    int32_t v = -6;
    EXPECT_TRUE(FitAxis(3, v, 100, 8, s.Draw()));
    EXPECT_EQ(v, 1);
}

struct StuckCase {
    int32_t position, limit;
    int16_t speed;
    int32_t expectedVelocity;
};

void PrintTo(const StuckCase& c, std::ostream* os) {
    *os << "position " << c.position << ", limit " << c.limit << ", speed " << c.speed;
}

class NoComponentFits : public ::testing::TestWithParam<StuckCase> {};

TEST_P(NoComponentFits, DoesNotLoopAndHeadsBackOrStops) {
    const StuckCase c = GetParam();
    Script none; // drawing at all would be the runaway loop
    int32_t v = 1;
    EXPECT_FALSE(AxisCanFit(c.position, c.limit, c.speed));
    EXPECT_TRUE(FitAxis(c.position, v, c.limit, c.speed, none.Draw()));
    EXPECT_EQ(v, c.expectedVelocity);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoComponentFits,
    ::testing::Values(StuckCase{0, -1, 8, 0},      // area smaller than the sprite
                      StuckCase{0, 0, 8, 0},       // area exactly the sprite: only 0 would fit
                      StuckCase{500, 100, 8, -3},  // left far outside by a shrinking screen
                      StuckCase{-50, 100, 8, 5})); // far above the area

// A long run in which the sprite moves every tick: it never leaves the area, reaches both
// edges exactly, and no bounds loop runs away.
struct RunCase {
    int16_t speed;
    int32_t limitY, limitX;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << "speed " << c.speed << ", area " << c.limitX << " x " << c.limitY;
}

class LongRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(LongRun, SpriteStaysInsideForAMillionTicks) {
    constexpr int kTicks = 1'000'000;
    constexpr long kRunaway = 1'000'000; // draws in one check that mean a loop never ends
    const RunCase c = GetParam();
    RandSeed(12345 + c.speed);
    long draws = 0;
    const VelocityDraw draw = [&] {
        if (++draws > kRunaway)
            throw std::runtime_error("bounds loop ran away");
        return DrawVelocity(c.speed, Random);
    };
    int32_t top = 0, left = 0;
    int32_t vy = DrawVelocity(c.speed, Random), vx = DrawVelocity(c.speed, Random);
    int32_t minTop = top, maxTop = top, minLeft = left, maxLeft = left;
    long maxDraws = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
        draws = 0;
        FitAxis(top, vy, c.limitY, c.speed, draw);
        FitAxis(left, vx, c.limitX, c.speed, draw);
        maxDraws = std::max(maxDraws, draws);
        top += vy;
        left += vx;
        ASSERT_GE(top, 0);
        ASSERT_LE(top, c.limitY);
        ASSERT_GE(left, 0);
        ASSERT_LE(left, c.limitX);
        minTop = std::min(minTop, top);
        maxTop = std::max(maxTop, top);
        minLeft = std::min(minLeft, left);
        maxLeft = std::max(maxLeft, left);
    }
    if (c.speed == 2) { // one pixel a tick: it must reach each edge exactly
        EXPECT_EQ(minTop, 0);
        EXPECT_EQ(maxTop, c.limitY);
        EXPECT_EQ(minLeft, 0);
        EXPECT_EQ(maxLeft, c.limitX);
    }
    RecordProperty("max_draws_in_one_check", static_cast<int>(maxDraws));
}

// Limits are screen size less the sprite's 135 x 269.
INSTANTIATE_TEST_SUITE_P(SpeedsAndScreens, LongRun,
                         ::testing::Values(RunCase{2, 1080 - 269, 1920 - 135},
                                           RunCase{6, 768 - 269, 1024 - 135},
                                           RunCase{50, 1080 - 269, 1920 - 135}, RunCase{50, 1, 1},
                                           RunCase{100, 480 - 269, 640 - 135},
                                           RunCase{32766, 1080 - 269, 1920 - 135}));

} // namespace
