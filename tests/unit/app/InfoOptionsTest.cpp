/*
 * Checks which argument strings select an information option, what PrintInfo writes and returns,
 * and how the usage text is laid out. InfoOptionOf runs over a table of arguments. PrintInfo is
 * handed stdio streams in place of the real output and error, so Contents can read back what went
 * to each. UsageText is examined as a plain string.
 */
#include "InfoOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct OptionCase {
    const char* argument;
    TInfoOption option;
};

// googletest finds this by argument-dependent lookup and shows the argument in messages instead of
// the struct's raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << '"' << c.argument << '"';
}

class InfoOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(InfoOptionTest, OnlyTheExactSpellingPrints) {
    EXPECT_EQ(InfoOptionOf(GetParam().argument), GetParam().option) << GetParam().argument;
}

// Everything but the two exact spellings keeps its meaning as a run-mode argument.
INSTANTIATE_TEST_SUITE_P(Arguments, InfoOptionTest,
                         ::testing::Values(OptionCase{"--help", TInfoOption::Help},
                                           OptionCase{"--version", TInfoOption::Version},
                                           OptionCase{"", TInfoOption::None},
                                           OptionCase{"/s", TInfoOption::None},
                                           OptionCase{"--HELP", TInfoOption::None},
                                           OptionCase{"-h", TInfoOption::None},
                                           OptionCase{"/?", TInfoOption::None},
                                           OptionCase{"--help=x", TInfoOption::None},
                                           OptionCase{"-version", TInfoOption::None},
                                           OptionCase{"--versio", TInfoOption::None}));

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string Contents(std::FILE* file) {
    // The stream was just written, so its position is at the end; a reposition is also required
    // before switching from writing to reading.
    std::rewind(file);
    std::string text;
    // An int holds EOF apart from the byte 0xFF, which a char could confuse with it.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

TEST(PrintInfo, WritesTheVersionLine) {
    File out(std::tmpfile(), std::fclose), err(std::tmpfile(), std::fclose);
    // tmpfile returns null on failure, so both streams are checked before use; unique_ptr skips
    // fclose for a null one.
    ASSERT_TRUE(out && err);
    EXPECT_EQ(PrintInfo(TInfoOption::Version, out.get(), err.get()), 0);
    EXPECT_EQ(Contents(out.get()), "vantusav 1.00\n");
    EXPECT_EQ(Contents(err.get()), "");
}

TEST(PrintInfo, AFailedWriteIsReportedAndFails) {
    File full(std::fopen("/dev/full", "w"), std::fclose), err(std::tmpfile(), std::fclose);
    if (!full)
        GTEST_SKIP() << "no /dev/full on this system";
    ASSERT_TRUE(err);
    for (const TInfoOption option : {TInfoOption::Help, TInfoOption::Version}) {
        // Short output sits in the stdio buffer and /dev/full refuses it only at the flush, so a
        // result of 1 needs the flush to happen inside PrintInfo.
        EXPECT_EQ(PrintInfo(option, full.get(), err.get()), 1);
        // The error flag is sticky; clearing it keeps the first option's failure from deciding the
        // second one's result.
        std::clearerr(full.get());
    }
    const std::string reasons = Contents(err.get());
    EXPECT_NE(reasons.find("vantusav: cannot write to standard output: No space left on device"),
              std::string::npos)
        << reasons;
}

TEST(UsageText, NamesTheSettingsFileInUse) {
    const std::string usage = UsageText("/home/u/.config/ZELBRANT.INI");
    EXPECT_NE(usage.find("Settings: /home/u/.config/ZELBRANT.INI\n"), std::string::npos) << usage;
    EXPECT_NE(UsageText("").find("Settings: none"), std::string::npos);
}

TEST(UsageText, EachLineFitsATerminal) {
    constexpr size_t kTerminalWidth = 80;
    const std::string usage = UsageText("/home/u/.config/ZELBRANT.INI");
    size_t start = 0;
    // The difference leaves out the line break, so a line may hold at most 79 bytes.
    for (size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LT(end - start, kTerminalWidth) << usage.substr(start, end - start);
    // Text after the last line break would not have been measured by the loop; this shows there is
    // none.
    EXPECT_EQ(start, usage.size()) << "ends with a line break";
}

} // namespace
