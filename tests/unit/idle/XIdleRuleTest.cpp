/*
 * Checks NextXIdleLook, which decides from one look at the idle time whether to tell of an idle
 * period now and how long to wait until the next look.
 */
#include "XIdleRule.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kWanted = 2000;

TEST(XIdleRule, ToldOncePerIdlePeriodAndLookedAtWhenItWouldReachTheTime) {
    struct Case {
        const char* name;
        XIdleLook look;
        XIdleNext next;
    };
    // Idle 300 of 2000 leaves 1700 to wait. An idle time of 2010 that grew for 2000 makes 4010,
    // the same period; 2500 after 4010 + 2000 is far short of 6010, so input came between. 4000
    // against 2010 + 2050 = 4060 is near enough to be the same period.
    for (const Case& c : {
             Case{"input just now: look again when it would reach the time",
                  {300, 1000, 5000, true},
                  {false, false, 1700}},
             Case{"reached: tell it, then look a whole idle time later",
                  {2010, 1700, 310, false},
                  {true, true, 2000}},
             Case{"still the period told: nothing", {4010, 2000, 2010, true}, {false, true, 2000}},
             Case{"a new period, already as long, began between two looks",
                  {2500, 2000, 4010, true},
                  {true, true, 2000}},
             Case{"the clocks apart by a little are no input",
                  {4000, 2050, 2010, true},
                  {false, true, 2000}},
             Case{"the first look finds the user long idle",
                  {90000, 4000000000u, 0, false},
                  {true, true, 2000}},
         }) {
        const XIdleNext next = NextXIdleLook(c.look, kWanted);
        EXPECT_EQ(next.begun, c.next.begun) << c.name;
        EXPECT_EQ(next.told, c.next.told) << c.name;
        EXPECT_EQ(next.inMs, c.next.inMs) << c.name;
    }
}

} // namespace
