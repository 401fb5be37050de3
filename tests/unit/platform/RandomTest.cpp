/*
 * Draws from Random after seeding it with RandSeed, and checks the range, the spread and the
 * repeatability of the numbers. The generator's state is shared by all callers, so each test seeds
 * it first.
 */
#include "Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random, ZeroGivesZero) {
    RandSeed(1);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random(0), 0);
}

TEST(Random, StaysBelowNAndCoversEveryValueEvenly) {
    RandSeed(99);
    for (uint16_t n : {uint16_t{1}, uint16_t{2}, uint16_t{7}, uint16_t{50}}) {
        std::vector<int> counts(n, 0);
        // Drawing 2000 times n makes 2000 the expected count whatever n is: for 7 that is 14000
        // draws.
        const int draws = 2000 * n;
        for (int i = 0; i < draws; ++i) {
            const uint16_t r = Random(n);
            ASSERT_LT(r, n);
            ++counts[r];
        }
        for (uint16_t v = 0; v < n; ++v)
            EXPECT_NEAR(counts[v], 2000, 300) << "n " << n << " value " << v;
    }
    // 65535 is the largest n a uint16_t can hold.
    RandSeed(5);
    for (int i = 0; i < 100000; ++i)
        ASSERT_LT(Random(65535), 65535);
}

TEST(Random, TheSameSeedRepeatsTheSequence) {
    std::vector<uint16_t> first, second;
    RandSeed(2024);
    for (int i = 0; i < 50; ++i)
        first.push_back(Random(1000));
    RandSeed(2024);
    for (int i = 0; i < 50; ++i)
        second.push_back(Random(1000));
    EXPECT_EQ(first, second);
    RandSeed(2025);
    EXPECT_NE(Random(60000), first[0]); // a different seed, a different start (1 in 60000)
}

} // namespace
