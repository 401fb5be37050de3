// Writing values: where the line goes, that everything else stays byte for byte, and that the
// file is replaced safely (permissions, links, failures, refused input).

#include "ProfileFile.h"
#include "TempDir.h"

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The tests put known bytes into a file in a temporary directory, write values with
// WritePrivateProfileString, and compare the whole file with literal bytes, so that a change to a
// line the write has no business with fails too. AfterWrite does one such round; Read goes back
// through GetPrivateProfileString where lookup matters. Two parameterized fixtures build on this
// class, one for tables of successful writes and one for refused input. The remaining tests look
// past the contents at modes, links and directory listings, which show how the file was replaced.
class ProfileWriteTest : public TempDirTest {
protected:
    // Writes `contents`, sets S/key=value, and returns what the file then holds.
    std::string AfterWrite(const std::string& contents, const char* key, const char* value,
                           const char* section = "S") {
        WriteBytes(Path("w.ini"), contents);
        // An ASSERT cannot stand here, because gtest's fatal checks need a function that returns
        // void. After a failed write the bytes are still returned, so the caller's comparison
        // reports as well.
        EXPECT_TRUE(WritePrivateProfileString(section, key, value, Path("w.ini")));
        return ReadBytes(Path("w.ini"));
    }

    std::string Read(const std::string& file, const char* section, const char* key) {
        char buffer[128];
        // No test writes the value "<default>", so a missing key can be told from a key whose
        // value is empty.
        GetPrivateProfileString(section, key, "<default>", buffer, sizeof buffer, file);
        return buffer;
    }
};

// The line keeps what stands up to its '=', and the value follows it as given.
TEST_F(ProfileWriteTest, ReplacesValueInPlaceKeepingKeySpellingAndOtherLines) {
    // The speed=1 under [Other] comes first to catch a key search that ignores sections. The
    // header [s] and the key SPEED differ in case from the "S" and "speed" passed in, and the last
    // line has no line end, which must not be added.
    const std::string before = "; saver settings\r\n"
                               "[Other]\r\n"
                               "speed=1\r\n"
                               "\r\n"
                               "[s]\r\n"
                               "  SPEED =  7   ; old\r\n"
                               "Name=x\r\n"
                               "\r\n"
                               "[Last]\r\n"
                               "k=v";
    // Everything after the '=' counts as the old value, so "  7   ; old" goes as a whole, with
    // what looks like a comment, and "  SPEED =" is followed directly by 8.
    const std::string expected = "; saver settings\r\n"
                                 "[Other]\r\n"
                                 "speed=1\r\n"
                                 "\r\n"
                                 "[s]\r\n"
                                 "  SPEED =8\r\n"
                                 "Name=x\r\n"
                                 "\r\n"
                                 "[Last]\r\n"
                                 "k=v";
    EXPECT_EQ(AfterWrite(before, "speed", "8"), expected);
}

// The file as WritePrivateProfileString leaves it after the writes: key=value exactly as given
// (leading and trailing blanks too), the key's line replaced in place, a missing key added at
// the end of its section, a missing section at the end of the file. A write of what is there
// already leaves the file as it is.
struct WindowsWriteCase {
    // Used as the gtest case name, so it may hold only letters, digits and underscores and must be
    // unique within the suite.
    const char* name;
    std::string before;
    // Applied in order to the same file; repeated entries show that a second write adds nothing.
    std::vector<std::pair<const char*, const char*>> writes; // key, value in section "S"
    std::string after;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowsWriteCase.
void PrintTo(const WindowsWriteCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class WindowsWriteTest : public ProfileWriteTest,
                         public ::testing::WithParamInterface<WindowsWriteCase> {};

TEST_P(WindowsWriteTest, LeavesTheFileAsWindowsDoes) {
    const WindowsWriteCase& c = GetParam();
    WriteBytes(Path("w.ini"), c.before);
    // Only the final bytes are compared, so a write that fails must stop the test here.
    for (const auto& [key, value] : c.writes)
        ASSERT_TRUE(WritePrivateProfileString("S", key, value, Path("w.ini")));
    EXPECT_EQ(ReadBytes(Path("w.ini")), c.after);
}

// In LeadingBlankWrittenOnce, a writer that kept the blanks after '=' and then added the value
// would gain one blank with each write and end at three before the 10; the right result has one.
// SameValueTwice repeats its write with the key as "b", which must still find B and keep its
// spelling.
INSTANTIATE_TEST_SUITE_P(
    GroundTruth, WindowsWriteTest,
    ::testing::Values(
        WindowsWriteCase{"LeadingBlankWrittenOnce",
                         "[S]\r\nspeed=8\r\n",
                         {{"speed", " 10"}, {"speed", " 10"}, {"speed", " 10"}},
                         "[S]\r\nspeed= 10\r\n"},
        WindowsWriteCase{"LeadingBlanksReplaceTheLinesBlanks",
                         "[S]\nspeed=  \t8\n",
                         {{"speed", " 10"}},
                         "[S]\nspeed= 10\n"},
        WindowsWriteCase{
            "BlanksAroundTheValueAsGiven", "[S]\nk=v\n", {{"k", "\t a b  "}}, "[S]\nk=\t a b  \n"},
        WindowsWriteCase{"NewKeyWithLeadingBlankWrittenOnce",
                         "[S]\nA=1\n",
                         {{"speed", " 10"}, {"speed", " 10"}},
                         "[S]\nA=1\nspeed= 10\n"},
        WindowsWriteCase{"NewSectionWithLeadingBlankWrittenOnce",
                         "",
                         {{"speed", "  10"}, {"speed", "  10"}},
                         "[S]\nspeed=  10\n"},
        WindowsWriteCase{"SameValueTwice",
                         "[S]\r\nA=1\r\nB=2\r\n",
                         {{"B", "new value"}, {"b", "new value"}},
                         "[S]\r\nA=1\r\nB=new value\r\n"},
        WindowsWriteCase{"EmptyValueTwice", "[S]\nA=1\n", {{"A", ""}, {"A", ""}}, "[S]\nA=\n"},
        WindowsWriteCase{
            "ReplacedInPlace", "[S]\nA=1\nB=2\nC=3\n", {{"B", "two"}}, "[S]\nA=1\nB=two\nC=3\n"},
        WindowsWriteCase{"MissingKeyAtTheEndOfItsSection",
                         "[S]\nA=1\n[T]\nB=2\n",
                         {{"New", "v"}},
                         "[S]\nA=1\nNew=v\n[T]\nB=2\n"},
        WindowsWriteCase{"MissingSectionAtTheEndOfTheFile",
                         "[T]\r\nB=2\r\n",
                         {{"Key", "v"}},
                         "[T]\r\nB=2\r\n\r\n[S]\r\nKey=v\r\n"}),
    [](const ::testing::TestParamInfo<WindowsWriteCase>& info) { return info.param.name; });

TEST_F(ProfileWriteTest, ReplacesOnlyTheFirstKeyOfTheFirstSection) {
    EXPECT_EQ(AfterWrite("[S]\nA=1\nA=2\n[S]\nA=3\n", "a", "new"), "[S]\nA=new\nA=2\n[S]\nA=3\n");
}

TEST_F(ProfileWriteTest, AddsMissingKeyAfterTheSectionsLastNonBlankLine) {
    // The new line goes above the blank lines that separate the sections, so both stay in front of
    // [T]. A comment is not blank, so "; note" is the line it follows.
    EXPECT_EQ(AfterWrite("[S]\nA=1\n; note\n\n\n[T]\nB=2\n", "New", "v"),
              "[S]\nA=1\n; note\nNew=v\n\n\n[T]\nB=2\n");
    // With no keys in the section, its header is the last non-blank line.
    EXPECT_EQ(AfterWrite("[S]\n\n[T]\n", "New", "v"), "[S]\nNew=v\n\n[T]\n");
    // A line holding only a carriage return before its line feed still counts as blank.
    EXPECT_EQ(AfterWrite("[S]\r\nA=1\r\n\r\n[T]\r\n", "New", "v"),
              "[S]\r\nA=1\r\nNew=v\r\n\r\n[T]\r\n");
}

TEST_F(ProfileWriteTest, EndsAnUnterminatedLastLineBeforeAdding) {
    // Without the added line end the result would be "A=1B=2", a single line.
    EXPECT_EQ(AfterWrite("[S]\nA=1", "B", "2"), "[S]\nA=1\nB=2\n");
    // The last line has no end to copy, so the style comes from the header line above it.
    EXPECT_EQ(AfterWrite("[S]\r\nA=1", "B", "2"), "[S]\r\nA=1\r\nB=2\r\n");
    EXPECT_EQ(AfterWrite("[T]\nA=1", "B", "2"), "[T]\nA=1\n\n[S]\nB=2\n");
}

TEST_F(ProfileWriteTest, AddsMissingSectionAtTheEndInTheFilesLineEnds) {
    EXPECT_EQ(AfterWrite("[T]\nA=1\n", "Key", "v"), "[T]\nA=1\n\n[S]\nKey=v\n");
    // The file already ends in a blank line, so no second one is put before the new section.
    EXPECT_EQ(AfterWrite("[T]\r\nA=1\r\n\r\n", "Key", "v"), "[T]\r\nA=1\r\n\r\n[S]\r\nKey=v\r\n");
    // An empty file has no line ends to follow: it gets plain line feeds, and no blank line before
    // its first section.
    EXPECT_EQ(AfterWrite("", "Key", "v"), "[S]\nKey=v\n");
}

TEST_F(ProfileWriteTest, WrittenValuesReadBack) {
    const std::string file = Path("w.ini");
    ASSERT_TRUE(WritePrivateProfileString("S", "Empty", "", file));
    ASSERT_TRUE(WritePrivateProfileString("S", "Path", "/music/a b.wav", file));
    ASSERT_TRUE(WritePrivateProfileString("T", "Path", "other", file));
    // Differs in case from the key written to S above, so it must replace that value and leave the
    // Path in T alone.
    ASSERT_TRUE(WritePrivateProfileString("s", "PATH", "/music/c.wav", file));
    EXPECT_EQ(Read(file, "S", "Empty"), "");
    EXPECT_EQ(Read(file, "S", "Path"), "/music/c.wav");
    EXPECT_EQ(Read(file, "T", "Path"), "other");
    EXPECT_EQ(ReadBytes(file), "[S]\nEmpty=\nPath=/music/c.wav\n\n[T]\nPath=other\n");
}

TEST_F(ProfileWriteTest, CreatesFileAndMissingParentDirectories) {
    const std::string file = Path("config/nested/ZELBRANT.INI");
    ASSERT_TRUE(WritePrivateProfileString("S", "Key", "v", file));
    EXPECT_EQ(ReadBytes(file), "[S]\nKey=v\n");
    // Created directories and files are open to their owner alone. These modes have no group or
    // other bits for a usual umask to remove.
    EXPECT_EQ(ModeOf(Path("config")), 0700u);
    EXPECT_EQ(ModeOf(Path("config/nested")), 0700u);
    EXPECT_EQ(ModeOf(file), 0600u);
}

TEST_F(ProfileWriteTest, KeepsPermissionBitsAndLeavesNoTemporaryFile) {
    const std::string file = Path("w.ini");
    // 0640 and 0604 carry bits that a newly created file, at 0600, lacks, so they pass only if the
    // old mode is carried over.
    for (const unsigned mode : {0640u, 0604u, 0600u}) {
        WriteBytes(file, "[S]\nKey=old\n");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(WritePrivateProfileString("S", "Key", "new", file));
        EXPECT_EQ(ModeOf(file), mode);
        EXPECT_EQ(ReadBytes(file), "[S]\nKey=new\n");
        EXPECT_EQ(ListDirectory(Dir()), std::vector<std::string>{"w.ini"});
    }
}

TEST_F(ProfileWriteTest, LinkChainStaysAndItsFinalTargetIsUpdated) {
    ASSERT_EQ(mkdir(Path("real").c_str(), 0700), 0);
    WriteBytes(Path("real/target.ini"), "[S]\nKey=old\n");
    ASSERT_EQ(chmod(Path("real/target.ini").c_str(), 0640), 0);
    // first (absolute) -> real/second (relative to its own directory) -> real/target.ini
    ASSERT_EQ(symlink("target.ini", Path("real/second").c_str()), 0);
    ASSERT_EQ(symlink(Path("real/second").c_str(), Path("first").c_str()), 0);

    // Renaming a new file over "first" would turn the link into a regular file and leave the
    // target old. The relative link must be resolved from real/, or target.ini would be sought
    // beside "first".
    ASSERT_TRUE(WritePrivateProfileString("S", "Key", "new", Path("first")));
    EXPECT_TRUE(IsSymlink(Path("first")));
    EXPECT_TRUE(IsSymlink(Path("real/second")));
    EXPECT_EQ(ReadBytes(Path("real/target.ini")), "[S]\nKey=new\n");
    EXPECT_EQ(ModeOf(Path("real/target.ini")), 0640u);
    EXPECT_EQ(Read(Path("first"), "S", "Key"), "new");
}

TEST_F(ProfileWriteTest, DanglingLinkGetsItsTargetCreated) {
    ASSERT_EQ(symlink("made.ini", Path("link").c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "Key", "v", Path("link")));
    EXPECT_TRUE(IsSymlink(Path("link")));
    EXPECT_EQ(ReadBytes(Path("made.ini")), "[S]\nKey=v\n");
}

TEST_F(ProfileWriteTest, LinkLoopIsRefused) {
    ASSERT_EQ(symlink("b", Path("a").c_str()), 0);
    ASSERT_EQ(symlink("a", Path("b").c_str()), 0);
    // The two links point at each other, so following them has to end in failure, with neither
    // replaced by a file.
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "v", Path("a")));
    EXPECT_TRUE(IsSymlink(Path("a")));
    EXPECT_TRUE(IsSymlink(Path("b")));
}

// Plain pointers, because null is among the refused inputs.
struct RefusedCase {
    const char* section;
    const char* key;
    const char* value;
};

class RefusedWriteTest : public ProfileWriteTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedWriteTest, LeavesTheFileUnchanged) {
    const std::string before = "[S]\nKey=old\n";
    WriteBytes(Path("w.ini"), before);
    EXPECT_FALSE(WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value,
                                           Path("w.ini")));
    EXPECT_EQ(ReadBytes(Path("w.ini")), before);
    EXPECT_EQ(ListDirectory(Dir()), std::vector<std::string>{"w.ini"});
}

// Each input would be read back as something else or has no usable name. "two\nlines" would put
// "lines" on a line of its own, "\r\n[Evil]" would open a section, and "K=ey" with value v would
// read as key K with value "ey=v". A null key or value means deletion on Windows; here it is
// refused.
INSTANTIATE_TEST_SUITE_P(
    BreaksTheLineStructure, RefusedWriteTest,
    ::testing::Values(RefusedCase{"S", "Key", "two\nlines"}, RefusedCase{"S", "Key", "cr\r"},
                      RefusedCase{"S", "Key", "\r\n[Evil]"}, RefusedCase{"S", "K\ney", "v"},
                      RefusedCase{"S", "K=ey", "v"}, RefusedCase{"S", "[Key", "v"},
                      RefusedCase{"S", "  [Key", "v"}, RefusedCase{"S", ";Key", "v"},
                      RefusedCase{"S", "", "v"}, RefusedCase{"S", "  ", "v"},
                      RefusedCase{"S]", "Key", "v"}, RefusedCase{"S\n", "Key", "v"},
                      RefusedCase{"S\r", "Key", "v"}, RefusedCase{nullptr, "Key", "v"},
                      RefusedCase{"S", nullptr, "v"}, RefusedCase{"S", "Key", nullptr}));

TEST_F(ProfileWriteTest, RefusedWriteCreatesNothing) {
    // The input has to be checked before parent directories are made, or "dir" would be left
    // behind.
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "a\nb", Path("dir/new.ini")));
    EXPECT_TRUE(ListDirectory(Dir()).empty());
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "v", ""));
}

TEST_F(ProfileWriteTest, ReadOnlyFileIsNotWritten) {
    if (RunningAsRoot())
        GTEST_SKIP() << "root may write any file";
    WriteBytes(Path("w.ini"), "[S]\nKey=old\n");
    // Mode 0444 does not prevent a rename over the file, which needs write permission on the
    // directory only. The refusal therefore has to come from the file's own permissions.
    ASSERT_EQ(chmod(Path("w.ini").c_str(), 0444), 0);
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "new", Path("w.ini")));
    EXPECT_EQ(ReadBytes(Path("w.ini")), "[S]\nKey=old\n");
}

TEST_F(ProfileWriteTest, UnreadableFileIsNotOverwritten) {
    if (RunningAsRoot())
        GTEST_SKIP() << "root may read any file";
    WriteBytes(Path("w.ini"), "[S]\nKey=old\n");
    // The file can be written but not read. Taking it for an empty one would replace its contents
    // with the new key alone.
    ASSERT_EQ(chmod(Path("w.ini").c_str(), 0200), 0);
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "new", Path("w.ini")));
    // Reading is allowed again so that the test itself can check the contents.
    ASSERT_EQ(chmod(Path("w.ini").c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(Path("w.ini")), "[S]\nKey=old\n");
}

TEST_F(ProfileWriteTest, FailedReplaceLeavesOldFileAndNoTemporary) {
    if (RunningAsRoot())
        GTEST_SKIP() << "root may write into any directory";
    ASSERT_EQ(mkdir(Path("locked").c_str(), 0700), 0);
    const std::string file = Path("locked/w.ini");
    WriteBytes(file, "[S]\nKey=old\n");
    // The directory can still be listed and entered, but no file can be created or renamed in it,
    // so the replacement fails although w.ini itself is writable.
    ASSERT_EQ(chmod(Path("locked").c_str(), 0500), 0);
    EXPECT_FALSE(WritePrivateProfileString("S", "Key", "new", file));
    EXPECT_EQ(ReadBytes(file), "[S]\nKey=old\n");
    EXPECT_EQ(ListDirectory(Path("locked")), std::vector<std::string>{"w.ini"});
}

} // namespace
