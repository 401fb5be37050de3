/*
 * Walks the sprite's rotation from kFirstFrameStep by following each step's next, and checks which
 * picture is hidden and shown at each one, then feeds in steps outside the cycle. Two values pass
 * from one step to the next: the step number and the picture last shown.
 */
#include "RotationCycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using F = TSpriteFrame;

TEST(RotationCycle, ShowsTheSixteenPicturesInTurnAndWraps) {
    const std::vector<F> expected = {F::Front,  F::Front6, F::Right, F::Front7, F::Sides,  F::Pic34,
                                     F::Corner, F::Pic14,  F::Sides, F::Pic34,  F::Corner, F::Pic14,
                                     F::Sides,  F::Front8, F::Left,  F::Front5};
    uint16_t step = kFirstFrameStep;
    F shown = F::Front5; // before step 1 nothing is shown; step 1 hides Front5
    // The second turn begins with what the first one left, Front5 shown and the step back at
    // kFirstFrameStep, so it checks the wrap as well.
    for (int turn = 0; turn < 2; ++turn) {
        for (size_t i = 0; i < expected.size(); ++i) {
            const TCycleStep s = CycleStepFor(step);
            ASSERT_FALSE(s.hideAll) << step;
            // Each step hides exactly what the previous one showed.
            EXPECT_EQ(s.hide, shown) << "step " << step;
            EXPECT_EQ(s.show, expected[i]) << "step " << step;
            shown = s.show;
            step = s.next;
        }
        EXPECT_EQ(step, kFirstFrameStep) << "a turn is 16 steps";
    }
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
