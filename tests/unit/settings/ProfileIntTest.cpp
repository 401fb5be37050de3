// Integer reads: what a 16-bit atoi makes of a value, and the default when it is absent.

#include "ProfileFile.h"
#include "TempDir.h"

#include <string>

namespace {

// No case below expects 6, so a reader that wrongly fell back to the default would fail every one
// of them.
constexpr int kDefault = 6;

struct IntCase {
    std::string value;
    uint16_t expected;
};

// Cuts long values to 20 characters, since two of the cases are about a megabyte each.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << (c.value.size() > 20 ? c.value.substr(0, 20) + "..." : c.value) << '"';
}

class ProfileIntTest : public TempDirTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntTest, ValueReadsAsSixteenBitAtoi) {
    WriteBytes(Path("int.ini"), "[S]\nSpeed=" + GetParam().value + "\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "Speed", kDefault, Path("int.ini")), GetParam().expected);
}

// Far too long for any built-in integer type, so the digits have to be reduced modulo 65536 along
// the way, not converted first and cut afterwards.
const std::string kMegabyte(1024 * 1024, '9');

// Results wrap instead of saturating: 70000 - 65536 = 4464, and -2 becomes 65536 - 2 = 65534. A
// sign counts only directly before a digit, so "- 5" and "--5" give 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileIntTest,
    ::testing::Values(IntCase{"8", 8}, IntCase{" 12 ", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                      IntCase{"65535", 65535}, IntCase{"65536", 0}, IntCase{"70000", 4464},
                      IntCase{"-2", 65534}, IntCase{"-0", 0}, IntCase{"-65536", 0},
                      IntCase{"+7", 7}, IntCase{"7x", 7}, IntCase{"12 34", 12}, IntCase{"0008", 8},
                      IntCase{"- 5", 0}, IntCase{"--5", 0}, IntCase{"\"42\"", 42},
                      IntCase{"\t 32768", 32768},
                      // 10^n - 1 leaves 65535 modulo 65536 once n is 16 or more
                      IntCase{kMegabyte, 65535},
                      // 10^n is a multiple of 65536 once n is 16 or more
                      IntCase{"1" + std::string(1024 * 1024, '0'), 0}));

class ProfileIntDefaultTest : public TempDirTest {};

TEST_F(ProfileIntDefaultTest, AbsentKeyGivesTheDefaultCutToSixteenBits) {
    const std::string missing = Path("missing.ini");
    EXPECT_EQ(GetPrivateProfileInt("S", "Speed", 6, missing), 6);
    // The default wraps like a stored value: -1 becomes 65535.
    EXPECT_EQ(GetPrivateProfileInt("S", "Speed", -1, missing), 65535);
    EXPECT_EQ(GetPrivateProfileInt("S", "Speed", 70000, missing), 4464);

    WriteBytes(Path("other.ini"), "[S]\nOther=3\n[T]\nSpeed=4\n");
    // Section S exists but lacks the key, and the Speed in T must not stand in for it.
    EXPECT_EQ(GetPrivateProfileInt("S", "Speed", 6, Path("other.ini")), 6);
    EXPECT_EQ(GetPrivateProfileInt("T", "speed", 6, Path("other.ini")), 4);
}

} // namespace
