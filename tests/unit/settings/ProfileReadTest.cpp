// Reading values: name matching, trimming, quotes, comments, line ends and buffer limits.

#include "ProfileFile.h"
#include "TempDir.h"

#include <string>

namespace {

constexpr int kBufferSize = 128;

class ProfileReadTest : public TempDirTest {
protected:
    // Writes the contents afresh on each call, so one test can try several files in turn. The
    // unusual default text makes "not found" distinct from an empty value.
    std::string ReadString(const std::string& contents, const char* section, const char* key,
                           const char* defaultValue = "<default>") {
        WriteBytes(Path("read.ini"), contents);
        char buffer[kBufferSize];
        const int copied = GetPrivateProfileString(section, key, defaultValue, buffer, kBufferSize,
                                                   Path("read.ini"));
        // The returned count must be the length of the text without its terminator.
        EXPECT_EQ(copied, static_cast<int>(std::string(buffer).size()));
        return buffer;
    }
};

// The line is placed under [S] as it stands, so it may carry its own spaces around the key.
struct ValueCase {
    const char* line;
    const char* expected;
};

class ValueCleaningTest : public ProfileReadTest,
                          public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueCleaningTest, ValueIsTrimmedAndUnquoted) {
    const std::string contents = std::string("[S]\n") + GetParam().line + "\n";
    EXPECT_EQ(ReadString(contents, "S", "Key"), GetParam().expected);
}

// Blanks are trimmed first, then one matching pair of quotes is removed, and blanks inside the
// quotes stay. A lone quote or a mixed pair is kept, and ""twice"" loses only its outer pair. The
// key ends at the first '=', so "Key=a=b" gives "a=b".
INSTANTIATE_TEST_SUITE_P(
    Lines, ValueCleaningTest,
    ::testing::Values(ValueCase{"Key=plain", "plain"},
                      ValueCase{"  Key \t=  spaced out \t", "spaced out"},
                      ValueCase{"Key=\"a b\"", "a b"}, ValueCase{"Key='a b'", "a b"},
                      ValueCase{"Key= \"  inner  \" ", "  inner  "}, ValueCase{"Key=\"\"", ""},
                      ValueCase{"Key=\"mixed'", "\"mixed'"}, ValueCase{"Key=\"", "\""},
                      ValueCase{"Key=\"\"twice\"\"", "\"twice\""}, ValueCase{"Key=a=b", "a=b"},
                      ValueCase{"Key=", ""}, ValueCase{"Key=   ", ""}));

TEST_F(ProfileReadTest, SectionAndKeyNamesIgnoreAsciiCaseOnly) {
    const std::string contents = "[Vantu Skelbin]\nsPeEd=9\n[\xC4]\n\xC4=upper\n";
    EXPECT_EQ(ReadString(contents, "VANTU SKELBIN", "SPEED"), "9");
    EXPECT_EQ(ReadString(contents, "vantu skelbin", "speed"), "9");
    // The names passed by the caller are trimmed as well, not just those in the file.
    EXPECT_EQ(ReadString(contents, "  vantu skelbin ", " speed\t"), "9");
    // Bytes above ASCII (here Latin-1 A and a with diaeresis) do not fold.
    EXPECT_EQ(ReadString(contents, "\xC4", "\xC4"), "upper");
    // 0xE4 is the Latin-1 lower case of 0xC4, so a locale-dependent comparison could wrongly match
    // these two.
    EXPECT_EQ(ReadString(contents, "\xE4", "\xC4"), "<default>");
    EXPECT_EQ(ReadString(contents, "\xC4", "\xE4"), "<default>");
}

TEST_F(ProfileReadTest, SectionHeaderIsTrimmedAndEndsAtBracket) {
    EXPECT_EQ(ReadString("  [  Sec  ] trailing words\nKey=1\n", "Sec", "Key"), "1");
    // Without a closing bracket the name runs to the end of the line.
    EXPECT_EQ(ReadString("[Sec\nKey=2\n", "Sec", "Key"), "2");
}

TEST_F(ProfileReadTest, CommentsLinesWithoutEqualsAndKeysOutsideSectionsAreSkipped) {
    const std::string contents = "Key=outside\n"
                                 "[S]\n"
                                 ";Key=commented\n"
                                 "   ; Key=indented comment\n"
                                 "Key\n"
                                 "just words\n"
                                 "Key=inside\n";
    // The bare "Key" line has no '=', so it must be passed over rather than end the search with an
    // empty value.
    EXPECT_EQ(ReadString(contents, "S", "Key"), "inside");
    // Asking for the name with its semicolon shows that comment lines are dropped before names are
    // compared.
    EXPECT_EQ(ReadString(contents, "S", ";Key"), "<default>");
}

TEST_F(ProfileReadTest, FirstSectionAndFirstKeyWin) {
    // [s] is the same name as [S] once case is ignored, so its keys are hidden by the first
    // section, even B, which the first one lacks.
    const std::string contents = "[S]\nA=first\nA=second\n[Other]\nB=other\n[s]\nA=third\nB=late\n";
    EXPECT_EQ(ReadString(contents, "S", "A"), "first");
    // Only the first section with the name is consulted.
    EXPECT_EQ(ReadString(contents, "S", "B"), "<default>");
    EXPECT_EQ(ReadString(contents, "Other", "B"), "other");
}

TEST_F(ProfileReadTest, KeyDoesNotLeakIntoTheNextSection) {
    // S is empty here, so the search has to stop at the next header instead of running on to the
    // first matching key.
    EXPECT_EQ(ReadString("[S]\n[T]\nKey=in T\n", "S", "Key"), "<default>");
}

TEST_F(ProfileReadTest, CrlfAndLfFilesReadAlike) {
    const std::string lf = "[S]\nA=1\nB = two \n";
    const std::string crlf = "[S]\r\nA=1\r\nB = two \r\n";
    // The last line has neither a line end nor a trimmed value, and must still be read as "two".
    const std::string noFinalNewline = "[S]\r\nA=1\r\nB = two ";
    for (const std::string& contents : {lf, crlf, noFinalNewline}) {
        EXPECT_EQ(ReadString(contents, "S", "A"), "1");
        EXPECT_EQ(ReadString(contents, "S", "B"), "two");
    }
}

TEST_F(ProfileReadTest, NulByteEndsTheValue) {
    using namespace std::string_literals;
    // The s suffix keeps the whole literal; converted from a plain char pointer, the string would
    // stop after "ab". The NUL cuts only its own value, and reading resumes on the next line.
    const std::string contents = "[S]\nKey=ab\0cd\nNext=ok\n"s;
    EXPECT_EQ(ReadString(contents, "S", "Key"), "ab");
    EXPECT_EQ(ReadString(contents, "S", "Next"), "ok");
}

TEST_F(ProfileReadTest, DefaultWhenFileSectionOrKeyIsAbsent) {
    char buffer[kBufferSize];
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "dflt", buffer, kBufferSize, Path("none.ini")),
              4);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(ReadString("[Other]\nKey=x\n", "S", "Key"), "<default>");
    EXPECT_EQ(ReadString("[S]\nOther=x\n", "S", "Key"), "<default>");
    EXPECT_EQ(ReadString("", "S", "Key"), "<default>");
    // A null default counts as an empty string.
    EXPECT_EQ(ReadString("[S]\n", "S", "Key", nullptr), "");
    // A present but empty value is not absent.
    EXPECT_EQ(ReadString("[S]\nKey=\n", "S", "Key"), "");
}

// The size includes the terminator, so at most size - 1 characters are copied: size 4 gives "abc"
// and returns 3, and size 1 leaves room for the terminator alone. The full value needs size 7.
TEST_F(ProfileReadTest, CopyStopsOneShortOfTheBufferAndTerminates) {
    WriteBytes(Path("limits.ini"), "[S]\nKey=abcdef\n");
    struct Case {
        int size;
        int copied;
        const char* text;
    };
    for (const Case& c : {Case{1, 0, ""}, Case{4, 3, "abc"}, Case{6, 5, "abcde"},
                          Case{7, 6, "abcdef"}, Case{50, 6, "abcdef"}}) {
        char buffer[64];
        // Filling the buffer first makes a stray write visible. It holds 64 bytes, so index c.size
        // stays inside it even for the largest case, 50.
        std::fill(std::begin(buffer), std::end(buffer), 'X');
        EXPECT_EQ(GetPrivateProfileString("S", "Key", "", buffer, c.size, Path("limits.ini")),
                  c.copied)
            << "size " << c.size;
        EXPECT_STREQ(buffer, c.text) << "size " << c.size;
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past size " << c.size;
    }
    // The default is cut the same way.
    char small[4];
    EXPECT_EQ(GetPrivateProfileString("S", "Missing", "vorbel.wav", small, 4, Path("limits.ini")),
              3);
    EXPECT_STREQ(small, "vor");
}

// With no room even for a terminator, nothing may be written and 0 is returned. A negative size
// has to be caught before any conversion to an unsigned type, where -5 would become a huge limit.
// The null buffer comes with a positive size, so the size check alone is not enough.
TEST_F(ProfileReadTest, ZeroSizedOrNullBufferIsLeftAlone) {
    WriteBytes(Path("limits.ini"), "[S]\nKey=abcdef\n");
    char buffer[2] = {'X', 'X'};
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", buffer, 0, Path("limits.ini")), 0);
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", buffer, -5, Path("limits.ini")), 0);
    EXPECT_EQ(buffer[0], 'X');
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", nullptr, 10, Path("limits.ini")), 0);
}

} // namespace
