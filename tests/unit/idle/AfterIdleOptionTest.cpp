/*
 * Checks how AfterIdleRequestOf reads two arguments, the option and its seconds. One test varies
 * the first argument beside a good second one, the other keeps the option and varies the seconds,
 * comparing the number taken and the words of the refusal.
 */
#include "AfterIdleOption.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AfterIdleOption, CountsOnlyAsTheFirstArgumentSpelledExactly) {
    for (const char* first : {"", "/s", "/c", "--help", "--AFTER-IDLE", "--after-idle=5",
                              "-after-idle", "after-idle"}) {
        // The seconds are good here, so a first argument that isn't the option must leave the
        // request unasked and without a complaint.
        const AfterIdleRequest request = AfterIdleRequestOf(first, "5");
        EXPECT_FALSE(request.asked) << first;
        EXPECT_TRUE(request.problem.empty()) << first;
    }
}

TEST(AfterIdleOption, TakesAWholeNumberOfSecondsInItsRange) {
    struct Case {
        const char* seconds;
        uint32_t taken; // 0: refused
        const char* says;
    };
    for (const Case& c : {
             // 1 and 86400 are the ends of the range, 0 and 86401 lie just outside it, and
             // 4294967296 is one more than a uint32_t holds.
             Case{"600", 600, ""},
             Case{"1", 1, ""},
             Case{"86400", 86400, ""},
             Case{"0", 0, "is not a whole number of seconds from 1 to 86400"},
             Case{"86401", 0, "\"86401\" is not a whole number"},
             Case{"4294967296", 0, "is not a whole number"},
             Case{"-5", 0, "is not a whole number"},
             Case{"+5", 0, "is not a whole number"},
             Case{"5s", 0, "\"5s\" is not"},
             Case{" 5", 0, "is not a whole number"},
             Case{"2.5", 0, "is not a whole number"},
             Case{"ten", 0, "is not a whole number"},
             Case{"", 0, "needs the idle time in seconds (1 to 86400)"},
             Case{nullptr, 0, "needs the idle time in seconds (1 to 86400)"},
         }) {
        // A std::string can't be made from a null pointer, so the row without an argument gets a
        // name of its own.
        const std::string name = c.seconds ? c.seconds : "(none)";
        const AfterIdleRequest request = AfterIdleRequestOf("--after-idle", c.seconds);
        EXPECT_TRUE(request.asked) << name;
        EXPECT_EQ(request.seconds, c.taken) << name;
        EXPECT_EQ(request.problem.empty(), c.taken != 0) << name;
        EXPECT_NE(request.problem.find(c.says), std::string::npos)
            << name << ": " << request.problem;
    }
}

} // namespace
