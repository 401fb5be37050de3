#include "RaiseBudget.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBurst = 3;
constexpr int64_t kInterval = 250;

TEST(RaiseBudgetTest, AllowsABurstThenOneRaisePerInterval) {
    RaiseBudget budget(kBurst, kInterval);
    const int64_t start = 1000;
    for (int i = 0; i < kBurst; ++i)
        EXPECT_EQ(budget.WaitForRaise(start), 0) << "raise " << i << " of the burst";
    EXPECT_EQ(budget.WaitForRaise(start), kInterval);
    EXPECT_EQ(budget.WaitForRaise(start + 100), kInterval - 100);
    // Asked again once the wait is over, it is granted; the next waits a whole interval.
    EXPECT_EQ(budget.WaitForRaise(start + kInterval), 0);
    EXPECT_EQ(budget.WaitForRaise(start + kInterval), kInterval);
}

TEST(RaiseBudgetTest, AFightIsHeldToTheRateWhateverHowOftenItAsks) {
    // A rival that covers the window again at once: asked every millisecond for ten seconds,
    // the budget grants the burst and one raise per interval, no more.
    RaiseBudget budget(kBurst, kInterval);
    const int64_t seconds = 10;
    int granted = 0;
    for (int64_t now = 0; now < seconds * 1000; ++now)
        granted += budget.WaitForRaise(now) == 0 ? 1 : 0;
    EXPECT_EQ(granted, kBurst + (seconds * 1000 - 1) / kInterval);
}

TEST(RaiseBudgetTest, AQuietSpellRefillsTheBurstButNoMore) {
    RaiseBudget budget(kBurst, kInterval);
    for (int i = 0; i < kBurst; ++i)
        budget.WaitForRaise(0);
    const int64_t later = 60 * 1000;
    for (int i = 0; i < kBurst; ++i)
        EXPECT_EQ(budget.WaitForRaise(later), 0) << "raise " << i << " after the quiet spell";
    EXPECT_GT(budget.WaitForRaise(later), 0);
}

TEST(RaiseBudgetTest, ABurstOfNoneStillAllowsOneAtATime) {
    RaiseBudget budget(0, kInterval);
    EXPECT_EQ(budget.WaitForRaise(0), 0);
    EXPECT_EQ(budget.WaitForRaise(0), kInterval);
}

} // namespace
