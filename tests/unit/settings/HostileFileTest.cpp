// Whatever sits at the settings path, reads give the defaults without crashing or blocking, and
// writes either keep every byte that was there or refuse and touch nothing.

#include "ProfileFile.h"
#include "Settings.h"
#include "TempDir.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using namespace settings;

// Holds the section the settings functions search, line end included. Content built on it reaches
// key parsing instead of being skipped as belonging to another section.
const std::string kHeader = std::string("[") + kSection + "]\n";

// The seed is fixed, so each run gets the same bytes and a failure can be repeated. Unsigned
// arithmetic wraps by definition, which the generator relies on.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes bits 23 to 30 of the state. The low bits of a generator with a power-of-two
        // modulus repeat after short periods, so they would give a visible pattern.
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

// 300000 keys come to about 4.7 million bytes after the header. That is enough for a reader or
// writer whose work grows with the square of the line count to stand out.
std::string ManyKeys(size_t count) {
    std::string text = kHeader;
    for (size_t i = 0; i < count; ++i)
        text += "Key" + std::to_string(i) + "=value\n";
    return text;
}

// Each returns the path to read and write, having put something hostile there.
std::string MakeGarbage(const std::string& dir) {
    // Creation failures in these helpers use ADD_FAILURE where needed, because gtest's fatal
    // assertions only work in functions returning void.
    WriteBytes(dir + "/f", Garbage(1024 * 1024));
    return dir + "/f";
}
std::string MakeNulBytes(const std::string& dir) {
    WriteBytes(dir + "/f", std::string(64 * 1024, '\0'));
    return dir + "/f";
}
std::string MakeNulInNames(const std::string& dir) {
    std::string text = kHeader;
    // With the section name spelled as in the encoding tests, index 6 is the space after "VANTU".
    // The header therefore no longer matches, unless a reader treats NUL as a space.
    text[6] = '\0';
    // The explicit length of 26 (9 bytes for the first line, 17 for the second) is needed: without
    // it the string would end at the first NUL, after "Spe". Change it together with the text.
    text += std::string("Spe\0ed=9\nStart Sound\0=yes\n", 26);
    WriteBytes(dir + "/f", text);
    return dir + "/f";
}
std::string MakeHugeLine(const std::string& dir) {
    // There is neither '=' nor a line end in the 8 MiB, so a write has to finish this line before
    // it can add a key after it.
    WriteBytes(dir + "/f", kHeader + std::string(8 * 1024 * 1024, 'x'));
    return dir + "/f";
}
std::string MakeManyKeys(const std::string& dir) {
    WriteBytes(dir + "/f", ManyKeys(300000));
    return dir + "/f";
}
std::string MakeBareHeader(const std::string& dir) {
    // Drops only the final newline. A key appended straight after the bracket would share the
    // header's line and could not be read back.
    WriteBytes(dir + "/f", kHeader.substr(0, kHeader.size() - 1));
    return dir + "/f";
}
std::string MakeOversized(const std::string& dir) {
    // These settings are valid, so a reader that ignored the size limit would return "yes" for the
    // start sound and fail the test.
    WriteBytes(dir + "/f", kHeader + "Speed=9\nStart Sound=yes\n");
    // truncate extends the file with zero bytes to one byte past the limit, without this test
    // having to write them.
    if (truncate((dir + "/f").c_str(), kMaxProfileFileBytes + 1) != 0)
        ADD_FAILURE() << "truncate: " << std::strerror(errno);
    return dir + "/f";
}
std::string MakeFifo(const std::string& dir) {
    // Nobody opens the other end, so a plain blocking open for reading would hang here instead of
    // failing.
    if (mkfifo((dir + "/f").c_str(), 0600) != 0)
        ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
    return dir + "/f";
}
std::string MakeDirectory(const std::string& dir) {
    // On Linux a directory can be opened read-only and fails only when it is read, so a successful
    // open proves nothing.
    if (mkdir((dir + "/f").c_str(), 0700) != 0)
        ADD_FAILURE() << "mkdir: " << std::strerror(errno);
    return dir + "/f";
}
std::string MakeLinkToZeroDevice(const std::string& dir) {
    // The device never reaches end of file, and its reported size is no guide to how much it
    // delivers. Reading until the end would never finish.
    if (symlink("/dev/zero", (dir + "/f").c_str()) != 0)
        ADD_FAILURE() << "symlink: " << std::strerror(errno);
    return dir + "/f";
}
std::string MakeLinkLoop(const std::string& dir) {
    // The targets are relative to the links' own directory: f leads to g and g back to f, so
    // following either ends in an error.
    if (symlink("g", (dir + "/f").c_str()) != 0 || symlink("f", (dir + "/g").c_str()) != 0)
        ADD_FAILURE() << "symlink: " << std::strerror(errno);
    return dir + "/f";
}
std::string MakeFileAsDirectory(const std::string& dir) {
    WriteBytes(dir + "/f", kHeader + "Speed=9\n");
    // The parent of this path is a regular file, so lookup fails with "not a directory" rather
    // than "no such file". Creating the missing file is impossible too.
    return dir + "/f/" + settings::kFileName;
}

enum class OnWrite {
    KeepsBytes, // a regular file: the write succeeds and the old bytes stay in front
    Refused,    // the write fails and the path is as it was
};

// Pairs a way of spoiling the path with the result expected of a write. The maker is stored as a
// function pointer, so nothing is created until a test calls it with its own directory.
struct Hostile {
    const char* name;
    std::string (*make)(const std::string& dir);
    OnWrite onWrite;
};

// gtest finds this by argument-dependent lookup and shows the name instead of the raw bytes of the
// struct.
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class HostileFileTest : public TempDirTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileFileTest, EveryReadGivesTheDefault) {
    const std::string file = GetParam().make(Dir());
    EXPECT_EQ(ReadSpeed(file), kDefaultSpeed);
    for (const char* key : {kStartSoundKey, kBounceSoundKey, kEndSoundKey})
        EXPECT_FALSE(ReadYesNo(file, key)) << key;
    for (const char* key : {kStartSoundFileKey, kBounceSoundFileKey, kEndSoundFileKey}) {
        SoundFileBuffer name;
        ReadSoundFile(file, key, name);
        EXPECT_STREQ(name, kDefaultSoundFile) << key;
    }
}

// Enough to notice a replacement as well as a change in size: a new file renamed over the path
// would normally have another inode. A path that cannot be examined compares as all defaults.
struct PathState {
    bool exists = false;
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool operator==(const PathState&) const = default;
};

PathState StateOf(const std::string& path) {
    struct stat info {};
    // lstat describes a link itself, so swapping the link for a regular file shows up. It also
    // opens nothing, so a FIFO cannot block it.
    if (lstat(path.c_str(), &info) != 0)
        return {};
    return {true, info.st_mode, info.st_ino, info.st_size};
}

TEST_P(HostileFileTest, WriteKeepsWhatWasThereOrRefuses) {
    const std::string file = GetParam().make(Dir());
    if (GetParam().onWrite == OnWrite::KeepsBytes) {
        const std::string before = ReadBytes(file);
        ASSERT_TRUE(WriteSpeed(file, 8));
        const std::string after = ReadBytes(file);
        // Only the front is compared, so the writer may append a line end, a section or a key. A
        // shortened file fails too, because the shorter text cannot equal the old bytes.
        EXPECT_EQ(after.compare(0, before.size(), before), 0) << "old bytes changed";
        EXPECT_EQ(ReadSpeed(file), 8);
        return;
    }
    const PathState before = StateOf(file);
    // The listing catches a temporary file left behind by a refused write. It is also the main
    // check for FileAsDirectory, where both path states are empty.
    const std::vector<std::string> namesBefore = ListDirectory(Dir());
    EXPECT_FALSE(WriteSpeed(file, 8));
    EXPECT_TRUE(StateOf(file) == before);
    EXPECT_EQ(ListDirectory(Dir()), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HostileFileTest,
    ::testing::Values(Hostile{"Garbage", MakeGarbage, OnWrite::KeepsBytes},
                      Hostile{"NulBytes", MakeNulBytes, OnWrite::KeepsBytes},
                      Hostile{"NulInNames", MakeNulInNames, OnWrite::KeepsBytes},
                      Hostile{"HugeLine", MakeHugeLine, OnWrite::KeepsBytes},
                      Hostile{"ManyKeys", MakeManyKeys, OnWrite::KeepsBytes},
                      Hostile{"BareHeader", MakeBareHeader, OnWrite::KeepsBytes},
                      Hostile{"Oversized", MakeOversized, OnWrite::Refused},
                      Hostile{"Fifo", MakeFifo, OnWrite::Refused},
                      Hostile{"Directory", MakeDirectory, OnWrite::Refused},
                      Hostile{"LinkToZeroDevice", MakeLinkToZeroDevice, OnWrite::Refused},
                      Hostile{"LinkLoop", MakeLinkLoop, OnWrite::Refused},
                      Hostile{"FileAsDirectory", MakeFileAsDirectory, OnWrite::Refused}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

class HostileContentTest : public TempDirTest {};

TEST_F(HostileContentTest, SectionAfterGarbageIsStillFound) {
    // The added newline puts the header at the start of a line whatever the last random byte is.
    // The two settings also mix a CRLF end with a missing one.
    WriteBytes(Path("f"), Garbage(256 * 1024) + "\n" + kHeader + "Speed=12\r\nStart Sound=yes");
    EXPECT_EQ(ReadSpeed(Path("f")), 12);
    EXPECT_TRUE(ReadYesNo(Path("f"), kStartSoundKey));
}

TEST_F(HostileContentTest, KeyAfterHundredsOfThousandsOfKeysIsFoundAndWritten) {
    const std::string before = ManyKeys(300000) + "Speed=14\n";
    WriteBytes(Path("f"), before);
    EXPECT_EQ(ReadSpeed(Path("f")), 14);
    ASSERT_TRUE(WriteSpeed(Path("f"), 16));
    std::string expected = before;
    // The text ends in "14\n", so size - 3 is the '1', and two characters are replaced by two.
    // Everything else must come back byte for byte.
    expected.replace(expected.size() - 3, 2, "16");
    // EXPECT_TRUE keeps gtest from printing megabytes of text when the comparison fails.
    EXPECT_TRUE(ReadBytes(Path("f")) == expected);
}

TEST_F(HostileContentTest, FileAtTheSizeLimitIsStillRead) {
    const std::string head = kHeader + "Speed=10\n";
    WriteBytes(Path("f"), head);
    // Zero bytes fill the file to exactly the limit, which is still accepted; the Oversized case
    // covers one byte more.
    ASSERT_EQ(truncate(Path("f").c_str(), kMaxProfileFileBytes), 0);
    EXPECT_EQ(ReadSpeed(Path("f")), 10);
}

TEST_F(HostileContentTest, DeviceAtThePathIsNotReplaced) {
    // Root could replace a device under /dev, so root gets a device node of its own here.
    const std::string file = Path("device");
    if (RunningAsRoot()) {
        if (mknod(file.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            GTEST_SKIP() << "cannot make a device node: " << std::strerror(errno);
    } else {
        ASSERT_EQ(symlink("/dev/null", file.c_str()), 0);
    }
    EXPECT_EQ(ReadSpeed(file), kDefaultSpeed);
    EXPECT_FALSE(WriteSpeed(file, 8));
    struct stat info {};
    // stat follows links, so this finds a character device both for the node made by root and for
    // the link to /dev/null.
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(ListDirectory(Dir()), std::vector<std::string>{"device"});
}

} // namespace
