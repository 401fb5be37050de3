/*
 * Checks that ParseWindowId accepts a whole string naming a nonzero 32-bit number, in decimal or
 * with 0x, and refuses the rest, a null pointer included.
 */
#include "WindowId.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseWindowId, TakesDecimalAndHexadecimalIds) {
    EXPECT_EQ(ParseWindowId("0x1e00007"), 0x1e00007u);
    EXPECT_EQ(ParseWindowId("31457287"), 31457287u);
    EXPECT_EQ(ParseWindowId("0xFFFFFFFF"), 0xFFFFFFFFu);
}

TEST(ParseWindowId, RefusesAnythingElse) {
    // Zero is X's None, and 0x100000000 is the first value past 32 bits.
    for (const char* text : {"", "0", "0x", "-5", "+5", " 5", "5 ", "12abc", "window",
                             "0x100000000", "99999999999999999999999"})
        EXPECT_FALSE(ParseWindowId(text).has_value()) << '"' << text << '"';
    EXPECT_FALSE(ParseWindowId(nullptr).has_value());
}

} // namespace
