/*
 * Checks that case folding touches the letters A to Z alone, both when one string is lowered and
 * when two are compared.
 */
#include "AsciiCase.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, OnlyAsciiLettersFold) {
    EXPECT_EQ(AsciiLowerCase("/S"), "/s");
    // The signs @ [ ` { border the two letter ranges, so a range bound that is off by one shows
    // here.
    EXPECT_EQ(AsciiLowerCase("AZaz@[`{09"), "azaz@[`{09");
    // Bytes above 127 (a Latin-1 capital A with grave, a UTF-8 sequence) stay unchanged.
    EXPECT_EQ(AsciiLowerCase("\xC0\xC3\x80"), "\xC0\xC3\x80");
}

TEST(AsciiCase, ComparisonIsWholeAndIgnoresOnlyAsciiCase) {
    EXPECT_TRUE(EqualsIgnoringAsciiCase("VANTU Skelbin", "vantu SKELBIN"));
    EXPECT_TRUE(EqualsIgnoringAsciiCase("", ""));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("no", "non"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC0", "\xE0")) << "Latin-1 letters do not fold";
    EXPECT_FALSE(EqualsIgnoringAsciiCase("@", "`")) << "neighbours of the letters do not fold";
}

} // namespace
