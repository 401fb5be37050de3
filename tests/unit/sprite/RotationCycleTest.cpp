#include "RotationCycle.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using F = TSpriteFrame;

// Which picture each step shows is checked against the pictures themselves (assets' TurnTest);
// here, that the cycle hands one picture on to the next, shows every picture, and wraps.
TEST(RotationCycle, EachStepHidesWhatTheLastShowedAndATurnShowsAllElevenAndWraps) {
    const F lastOfTurn = CycleStepFor(kFrameStepCount).show;
    uint16_t step = kFirstFrameStep;
    F shown = lastOfTurn; // step 1 hides what the turn's last step showed
    for (int turn = 0; turn < 2; ++turn) {
        std::set<F> seen;
        for (int i = 0; i < kFrameStepCount; ++i) {
            const TCycleStep s = CycleStepFor(step);
            ASSERT_FALSE(s.hideAll) << step;
            EXPECT_EQ(s.hide, shown) << "step " << step;
            EXPECT_NE(s.show, s.hide) << "step " << step;
            seen.insert(s.show);
            shown = s.show;
            step = s.next;
        }
        EXPECT_EQ(step, kFirstFrameStep) << "a turn is 16 steps";
        EXPECT_EQ(seen.size(), size_t{kSpriteFrameCount}) << "every picture shows in a turn";
    }
    EXPECT_EQ(kFrameStepCount, 16);
}

TEST(RotationCycle, AnyStepOutsideTheCycleHidesAllAndRestarts) {
    // 0 and 17 lie just outside the sixteen steps on either side; 65535 is the largest uint16_t.
    for (uint16_t step : {uint16_t{0}, uint16_t{17}, uint16_t{100}, uint16_t{65535}}) {
        const TCycleStep s = CycleStepFor(step);
        EXPECT_TRUE(s.hideAll) << step;
        EXPECT_EQ(s.next, kFirstFrameStep) << step;
    }
}

} // namespace
