// Files with a byte-order mark, read and written as Windows' own profile functions do.
//
// The expected results were found with the ANSI functions (GetPrivateProfileStringA,
// GetPrivateProfileIntA, WritePrivateProfileStringA) of Wine 8.0 from Debian, in a program
// built with mingw-w64 and run with LANG=hi_IN.UTF-8, under which the ANSI code page is UTF-8,
// this program's own character set. Where this reader differs on purpose, the test says so.

#include "ProfileFile.h"
#include "Settings.h"
#include "TempDir.h"
#include "UnicodeText.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using settings::kSection;

constexpr int kBufferSize = 128;
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// UTF-16 code units as bytes, byte by byte, so that the expected bytes do not depend on the
// converter under test.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string Utf16Le(std::u16string_view text) {
    return "\xFF\xFE" + Utf16Bytes(text, false);
}

std::string Utf16Be(std::u16string_view text) {
    return "\xFE\xFF" + Utf16Bytes(text, true);
}

std::string Utf8Marked(std::string_view text) {
    return kUtf8Mark + std::string(text);
}

// gtest names a failing case by its name instead of its bytes.
template <typename Case> void PrintCaseName(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ProfileEncodingTest : public TempDirTest {
protected:
    std::string File() { return Path("enc.ini"); }
};

struct ReadCase {
    const char* name;
    std::string file;
    const char* key;
    int bufferSize;
    std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    PrintCaseName(c, os);
}

class MarkedFileReadTest : public ProfileEncodingTest,
                           public ::testing::WithParamInterface<ReadCase> {};

TEST_P(MarkedFileReadTest, ReadsAsWindowsReadsIt) {
    const ReadCase& c = GetParam();
    WriteBytes(File(), c.file);
    std::vector<char> buffer(static_cast<size_t>(c.bufferSize));
    const int copied =
        GetPrivateProfileString(kSection, c.key, "no", buffer.data(), c.bufferSize, File());
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(copied)), c.expected);
    EXPECT_EQ(buffer[static_cast<size_t>(copied)], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Wine, MarkedFileReadTest,
    ::testing::Values(
        ReadCase{"Utf8", Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\n"),
                 "Start Sound", kBufferSize, "yes"},
        ReadCase{"Utf16LittleEndian",
                 Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\n"), "Start Sound",
                 kBufferSize, "yes"},
        ReadCase{"Utf16BigEndian", Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\n"),
                 "Start Sound", kBufferSize, "yes"},
        // Without a mark, UTF-16 is bytes with NULs between them: no section is found.
        ReadCase{"Utf16WithoutMark",
                 Utf16Bytes(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\n", false),
                 "Start Sound", kBufferSize, "no"},
        ReadCase{"Utf16NamesIgnoreCase",
                 Utf16Le(u"[vantu skelbin screen saver]\r\nSTART SOUND=yes\r\n"), "Start Sound",
                 kBufferSize, "yes"},
        ReadCase{"Utf16LittleEndianBeyondAscii",
                 Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound File=caf\u00E9\u20AC"
                         u"\U0001F600.wav\r\n"),
                 "Start Sound File", kBufferSize, "caf\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80.wav"},
        ReadCase{"Utf16BigEndianBeyondAscii",
                 Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound File=caf\u00E9\u20AC"
                         u"\U0001F600.wav\r\n"),
                 "Start Sound File", kBufferSize, "caf\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80.wav"},
        ReadCase{"Utf8BeyondAscii",
                 Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound File=caf\xC3\xA9\xE2\x82"
                            "\xAC\xF0\x9F\x98\x80.wav\r\n"),
                 "Start Sound File", kBufferSize, "caf\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80.wav"},
        ReadCase{"Utf16UnpairedSurrogate",
                 Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound File=a\xD800"
                         u"b\r\n"),
                 "Start Sound File", kBufferSize, std::string("a") + kReplacement + "b"},
        ReadCase{"Utf8Malformed",
                 Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound File=a\xE9"
                            "b\r\n"),
                 "Start Sound File", kBufferSize, std::string("a") + kReplacement + "b"},
        // The buffer limit counts bytes of the UTF-8 text.
        ReadCase{"Utf16FlagBuffer",
                 Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=\u00E9sx\r\n"),
                 "Start Sound", settings::kFlagBufferSize, "\xC3\xA9s"},
        // A lone byte after the last code unit is one character that cannot be decoded (Wine
        // reads one there too).
        ReadCase{"Utf16OddLength",
                 Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes") + "A", "Start Sound",
                 kBufferSize, std::string("yes") + kReplacement}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(ProfileEncodingTest, IntegerIsReadFromUtf16) {
    WriteBytes(File(), Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nSpeed=42\r\n"));
    EXPECT_EQ(settings::ReadSpeed(File()), 42);
}

struct WriteCase {
    const char* name;
    std::string before;
    const char* key;
    const char* value;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    PrintCaseName(c, os);
}

class MarkedFileWriteTest : public ProfileEncodingTest,
                            public ::testing::WithParamInterface<WriteCase> {};

TEST_P(MarkedFileWriteTest, KeepsTheFilesEncoding) {
    const WriteCase& c = GetParam();
    WriteBytes(File(), c.before);
    ASSERT_TRUE(WritePrivateProfileString(kSection, c.key, c.value, File()));
    EXPECT_EQ(ReadBytes(File()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Wine, MarkedFileWriteTest,
    ::testing::Values(
        WriteCase{"Utf16LittleEndianNewKey",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\n"), "speed", "8",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\nspeed=8\r\n")},
        WriteCase{"Utf16BigEndianNewKeyBeforeNextSection",
                  Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\n[other]\r\na=1\r\n"),
                  "speed", "8",
                  Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\nspeed=8\r\n"
                          u"[other]\r\na=1\r\n")},
        WriteCase{"Utf8NewKey", Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\n"),
                  "speed", "8",
                  Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\nspeed=8\r\n")},
        WriteCase{"Utf16ExistingKeyKeepsItsSpelling",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nSpeed=4\r\nEnd Sound=no\r\n"), "speed",
                  "8", Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nSpeed=8\r\nEnd Sound=no\r\n")},
        WriteCase{"Utf16LastLineWithoutEnd",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes"), "speed", "8",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound=yes\r\nspeed=8\r\n")},
        // A file holding its mark alone keeps it, with Windows' line ends.
        WriteCase{"Utf16LittleEndianMarkOnly", "\xFF\xFE", "speed", "8",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n")},
        WriteCase{"Utf16BigEndianMarkOnly", "\xFE\xFF", "speed", "8",
                  Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n")},
        WriteCase{"Utf8MarkOnly", kUtf8Mark, "speed", "8",
                  Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n")},
        WriteCase{"Utf16ValueBeyondAscii", Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n"),
                  "Start Sound File", "caf\xC3\xA9\xE2\x82\xAC.wav",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n"
                          u"Start Sound File=caf\u00E9\u20AC.wav\r\n")},
        WriteCase{"Utf8ValueBeyondAscii", Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n"),
                  "Start Sound File", "caf\xC3\xA9.wav",
                  Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\nStart Sound File=caf"
                             "\xC3\xA9.wav\r\n")}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// Windows rewrites the whole file and drops its blank lines; this writer keeps every line it
// does not change and puts a blank line before a new section, in the file's encoding.
TEST_F(ProfileEncodingTest, NewSectionGoesInTheFilesEncoding) {
    WriteBytes(File(), Utf16Le(u"[other]\r\na=1\r\n"));
    ASSERT_TRUE(WritePrivateProfileString(kSection, "speed", "8", File()));
    EXPECT_EQ(ReadBytes(File()),
              Utf16Le(u"[other]\r\na=1\r\n\r\n[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n"));
}

// Windows converts the whole file and writes it anew, so that whatever cannot be decoded becomes
// U+FFFD everywhere; this writer encodes only the lines it writes, in the file's encoding, and
// keeps the bytes of every other line. Each case writes speed=8.
INSTANTIATE_TEST_SUITE_P(
    OtherLinesKept, MarkedFileWriteTest,
    ::testing::Values(
        WriteCase{"Utf8MalformedComment",
                  Utf8Marked("; caf\xE9\r\n[VANTU SKELBIN SCREEN SAVER]\r\nspeed=6\r\n"), "speed",
                  "8", Utf8Marked("; caf\xE9\r\n[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n")},
        WriteCase{"Utf8MalformedValueOfAnotherKey",
                  Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound File=a\xC3\r\n"
                             "speed=6\r\nEnd Sound File=\xF0\x9F\x98\r\n"),
                  "speed", "8",
                  Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound File=a\xC3\r\n"
                             "speed=8\r\nEnd Sound File=\xF0\x9F\x98\r\n")},
        WriteCase{"Utf8MalformedLastLineWithoutEnd", Utf8Marked("[other]\r\n; caf\xE9"), "speed",
                  "8",
                  Utf8Marked("[other]\r\n; caf\xE9\r\n\r\n[VANTU SKELBIN SCREEN SAVER]\r\n"
                             "speed=8\r\n")},
        WriteCase{"Utf16LittleEndianLoneSurrogates",
                  Utf16Le(u"; a\xD800"
                          u"b\r\n[VANTU SKELBIN SCREEN SAVER]\r\nspeed=6\r\n"
                          u"Start Sound File=\xDC00\r\n"),
                  "speed", "8",
                  Utf16Le(u"; a\xD800"
                          u"b\r\n[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n"
                          u"Start Sound File=\xDC00\r\n")},
        WriteCase{"Utf16BigEndianLoneSurrogateBeforeLineEnd",
                  Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nEnd Sound File=x\xD83D\r\n"
                          u"speed=6\r\n"),
                  "speed", "8",
                  Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nEnd Sound File=x\xD83D\r\n"
                          u"speed=8\r\n")},
        WriteCase{"Utf16OddTrailingByteKept",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed=6\r\n; end") + "A", "speed", "8",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed=8\r\n; end") + "A"},
        WriteCase{"Utf16OddTrailingByteAfterNewSection", Utf16Be(u"[other]\r\na=1\r\n") + "A",
                  "speed", "8",
                  Utf16Be(u"[other]\r\na=1\r\n\uFFFD\r\n\r\n[VANTU SKELBIN SCREEN SAVER]\r\n"
                          u"speed=8\r\n")},
        // Nothing can follow a lone byte in UTF-16: the line that ends in it is written anew.
        WriteCase{"Utf16OddTrailingByteBeforeNewKey",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nEnd Sound=no") + "A", "speed", "8",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nEnd Sound=no\uFFFD\r\nspeed=8\r\n")},
        WriteCase{"Utf16ValueWithLeadingBlank",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed= 6\r\n"), "speed", " 8",
                  Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed= 8\r\n")}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// Writing what a marked file holds already leaves every byte as it was.
TEST_F(ProfileEncodingTest, SameValueAgainLeavesAMarkedFileAsItIs) {
    for (const std::string& before :
         {Utf8Marked("; caf\xE9\r\n[VANTU SKELBIN SCREEN SAVER]\r\nspeed= 8\r\n"),
          Utf16Le(u"; \xD800\r\n[VANTU SKELBIN SCREEN SAVER]\r\nspeed= 8\r\n") + "A",
          Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nspeed= 8")}) {
        WriteBytes(File(), before);
        ASSERT_TRUE(WritePrivateProfileString(kSection, "speed", " 8", File()));
        EXPECT_EQ(ReadBytes(File()), before);
    }
}

// A malformed sequence in a value written to a marked file becomes U+FFFD, as Windows converts
// it; Wine also drops the ASCII letter after it, which Windows and this writer keep.
TEST_F(ProfileEncodingTest, MalformedValueIsReplacedInMarkedFiles) {
    WriteBytes(File(), Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\n"));
    ASSERT_TRUE(WritePrivateProfileString(kSection, "Start Sound File", "a\xE9z", File()));
    EXPECT_EQ(ReadBytes(File()),
              Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nStart Sound File=a\uFFFDz\r\n"));

    WriteBytes(File(), Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\n"));
    ASSERT_TRUE(WritePrivateProfileString(kSection, "Start Sound File", "a\xE9z", File()));
    EXPECT_EQ(ReadBytes(File()), Utf8Marked(std::string("[VANTU SKELBIN SCREEN SAVER]\r\n"
                                                        "Start Sound File=a") +
                                            kReplacement + "z\r\n"));
}

// The saver's own settings survive a save into a file made on Windows, in every encoding.
TEST_F(ProfileEncodingTest, SettingsSavedIntoAMarkedFileReadBack) {
    for (const std::string& start :
         {Utf16Le(u"[VANTU SKELBIN SCREEN SAVER]\r\nEnd Sound=yes\r\n"),
          Utf16Be(u"[VANTU SKELBIN SCREEN SAVER]\r\nEnd Sound=yes\r\n"),
          Utf8Marked("[VANTU SKELBIN SCREEN SAVER]\r\nEnd Sound=yes\r\n")}) {
        WriteBytes(File(), start);
        ASSERT_TRUE(settings::WriteSpeed(File(), 12));
        ASSERT_TRUE(settings::WriteYesNo(File(), true, settings::kStartSoundKey));
        ASSERT_TRUE(settings::WriteSoundFile(File(), settings::kStartSoundFileKey,
                                             "/home/user/caf\xC3\xA9.wav"));
        EXPECT_EQ(ReadBytes(File()).substr(0, 2), start.substr(0, 2));
        EXPECT_EQ(settings::ReadSpeed(File()), 12);
        EXPECT_TRUE(settings::ReadYesNo(File(), settings::kStartSoundKey));
        EXPECT_TRUE(settings::ReadYesNo(File(), settings::kEndSoundKey));
        settings::SoundFileBuffer name{};
        settings::ReadSoundFile(File(), settings::kStartSoundFileKey, name);
        EXPECT_STREQ(name, "/home/user/caf\xC3\xA9.wav");
    }
}

// Malformed UTF-8: one U+FFFD for each maximal part that could begin a well-formed sequence
// (Unicode's recommended practice, which Windows' UTF-8 conversion follows).
struct Utf8Case {
    const char* name;
    std::string text;
    int replacements; // -1: the text is well formed and comes back unchanged
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    PrintCaseName(c, os);
}

class ValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8Test, ReplacesEachMalformedPartOnce) {
    const Utf8Case& c = GetParam();
    const std::string valid = ValidUtf8(c.text);
    if (c.replacements < 0) {
        EXPECT_EQ(valid, c.text);
        return;
    }
    std::string expected;
    for (int i = 0; i < c.replacements; ++i)
        expected += kReplacement;
    EXPECT_EQ(valid, "<" + expected + ">");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ValidUtf8Test,
    ::testing::Values(
        Utf8Case{"WellFormed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD", -1},
        Utf8Case{"Overlong", "<\xC0\xAF>", 2}, Utf8Case{"OverlongThreeBytes", "<\xE0\x80\xAF>", 3},
        Utf8Case{"Surrogate", "<\xED\xA0\x80>", 3},
        Utf8Case{"AboveUnicode", "<\xF4\x90\x80\x80>", 4},
        Utf8Case{"TruncatedThreeBytes", "<\xE2\x82>", 1},
        Utf8Case{"TruncatedFourBytes", "<\xF0\x9F\x98>", 1},
        Utf8Case{"LoneContinuations", "<\x80\xBF>", 2}, Utf8Case{"NeverValid", "<\xFE\xFF>", 2}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

} // namespace
