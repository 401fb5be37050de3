/*
 * Checks that narrowing conversions and integer sums either give the exact result or throw, at the
 * last value that fits and the first that does not.
 */
#include "RangeCheck.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(RangeChecked, PassesWhatFitsAndRefusesWhatDoesNot) {
    EXPECT_EQ(RangeChecked<int16_t>(32767), 32767);
    EXPECT_EQ(RangeChecked<int16_t>(-32768), -32768);
    EXPECT_THROW(RangeChecked<int16_t>(32768), ERangeError);
    EXPECT_THROW(RangeChecked<int16_t>(-32769), ERangeError);
    // Converted first, 65535 would turn into -1 and pass, so the value has to be judged in its own
    // type.
    EXPECT_THROW(RangeChecked<int16_t>(uint16_t{65535}), ERangeError);
    EXPECT_EQ(RangeChecked<uint16_t>(65535), 65535);
    EXPECT_THROW(RangeChecked<uint16_t>(-1), ERangeError);
    EXPECT_THROW(RangeChecked<uint16_t>(65536), ERangeError);
}

TEST(CheckedArithmetic, OverflowIsReported) {
    EXPECT_EQ(AddChecked<int16_t>(32766, 1), 32767);
    // The sum 32768 fits an int, so the result must be held against int16_t's range.
    EXPECT_THROW(AddChecked<int16_t>(32767, 1), EIntOverflow);
    EXPECT_THROW(AddChecked<int32_t>(INT32_MAX, 1), EIntOverflow);
    EXPECT_EQ(SubChecked<int32_t>(296, 269), 27);
    EXPECT_THROW(SubChecked<int32_t>(INT32_MIN, 1), EIntOverflow);
}

TEST(CheckFailures, CarryTheTextsTheReporterShows) {
    EXPECT_STREQ(ERangeError().what(), "Range check error");
    EXPECT_STREQ(EIntOverflow().what(), "Integer overflow");
}

} // namespace
