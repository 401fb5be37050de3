/*
 * Checks the velocities that can be drawn for a speed, first exhaustively and then by sampling.
 * AllResults puts a counter in place of the random source and collects what DrawVelocity gives,
 * Range builds the expected set, and the table test compares the two along with MinVelocity and
 * MaxVelocity.
 */
#include "Velocity.h"

#include "Exceptions.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

namespace {

// Every result DrawVelocity can give, by running it over each value the source can return.
std::set<int> AllResults(int16_t speed) {
    std::set<int> results;
    uint16_t n = 0;
    // The loop has no end condition because the count is known only once DrawVelocity has asked
    // for it. If it asks for 6, r runs from 0 to 5.
    for (uint16_t r = 0;; ++r) {
        const int v = DrawVelocity(speed, [&](uint16_t count) {
            n = count;
            // A count of 0 is answered with 0, as the remainder would divide by zero.
            return count == 0 ? uint16_t{0} : static_cast<uint16_t>(r % count);
        });
        results.insert(v);
        // r + 1 is computed as an int, so it does not wrap as a uint16_t would.
        if (r + 1 >= n)
            break;
    }
    return results;
}

std::set<int> Range(int from, int to) {
    std::set<int> s;
    for (int v = from; v <= to; ++v)
        if (v != 0)
            s.insert(v);
    return s;
}

struct SpeedCase {
    int16_t speed;
    int lowest;
    int highest;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "speed " << c.speed;
}

class VelocityTable : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(VelocityTable, GivesExactlyTheRangeWithoutZero) {
    const SpeedCase c = GetParam();
    EXPECT_EQ(AllResults(c.speed), Range(c.lowest, c.highest)) << "speed " << c.speed;
    EXPECT_EQ(MinVelocity(c.speed), c.lowest);
    EXPECT_EQ(MaxVelocity(c.speed), c.highest);
}

// Each range holds as many values as its speed: for 8, -3 to 5 without 0 is three negative and
// five positive ones.
INSTANTIATE_TEST_SUITE_P(Speeds, VelocityTable,
                         ::testing::Values(SpeedCase{2, -1, 1}, SpeedCase{4, -2, 2},
                                           SpeedCase{6, -3, 3}, SpeedCase{8, -3, 5},
                                           SpeedCase{10, -4, 6}, SpeedCase{20, -7, 13},
                                           SpeedCase{50, -17, 33}, SpeedCase{100, -34, 66},
                                           SpeedCase{32766, -10923, 21843}));

TEST(Velocity, EachResultIsEquallyLikely) {
    RandSeed(7);
    constexpr int kDraws = 120000;
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i)
        ++counts[DrawVelocity(6, Random)];
    ASSERT_EQ(counts.size(), 6u);
    // 120000 draws over 6 values make 20000 each, and 2000 either way is allowed. The fixed seed
    // makes the counts repeatable.
    for (const auto& [v, count] : counts)
        EXPECT_NEAR(count, kDraws / 6, kDraws / 6 / 10) << "value " << v;
}

TEST(Velocity, ASpeedBelowTwoDrawsAsTwoSoBothDirectionsExist) {
    // A stored 0 would otherwise give -1 every time and trap the sprite at an edge.
    EXPECT_EQ(AllResults(0), Range(-1, 1));
    EXPECT_EQ(AllResults(1), Range(-1, 1));
}

TEST(Velocity, NegativeSpeedIsARangeError) {
    EXPECT_THROW(DrawVelocity(-2, Random), ERangeError);
    EXPECT_THROW(MinVelocity(-1), ERangeError);
}

} // namespace
