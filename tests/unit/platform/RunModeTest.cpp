/*
 * Checks that RunModeOf picks the mode from the first argument by an exact match that ignores only
 * the letter's case.
 */
#include "RunMode.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ModeCase {
    const char* argument;
    TRunMode mode;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ModeCase's namespace.
// The quotes make an empty argument or a stray space visible.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << '"' << c.argument << '"';
}

class RunModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RunModeTest, FirstArgumentSelectsTheMode) {
    EXPECT_EQ(RunModeOf(GetParam().argument), GetParam().mode) << GetParam().argument;
}

// A suffix, a space or another prefix is enough to give Other, as "/s:1" and "-s" show.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RunModeTest,
    ::testing::Values(ModeCase{"/s", TRunMode::Saver}, ModeCase{"/S", TRunMode::Saver},
                      ModeCase{"/c", TRunMode::Configure}, ModeCase{"/C", TRunMode::Configure},
                      ModeCase{"", TRunMode::Other}, ModeCase{"/s:1", TRunMode::Other},
                      ModeCase{"/c:1234", TRunMode::Other}, ModeCase{"/p", TRunMode::Other},
                      ModeCase{"-s", TRunMode::Other}, ModeCase{"s", TRunMode::Other},
                      ModeCase{" /s", TRunMode::Other}, ModeCase{"/s ", TRunMode::Other},
                      ModeCase{"-reverse", TRunMode::Other},
                      ModeCase{"-platform", TRunMode::Other}));
} // namespace
