// The bounded read keeps to the limit its caller gives and tells a missing file from a refused one.

#include "BoundedFileRead.h"
#include "TempDirTest.h"

#include <fstream>
#include <sys/stat.h>

namespace {

constexpr size_t kLimit = 10;

class BoundedFileReadTest : public TempDirTest {
protected:
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is handed out for reading.
    std::string Put(const std::string& name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
};

TEST_F(BoundedFileReadTest, ReadsUpToTheLimitAndRefusesMore) {
    std::string contents = "old";
    EXPECT_EQ(ReadBoundedFile(Put("at", std::string(kLimit, 'a')), kLimit, contents),
              ReadStatus::Ok);
    EXPECT_EQ(contents, std::string(kLimit, 'a'));
    // One byte over the limit refuses the whole file: the text is emptied, not cut to the first
    // ten bytes.
    EXPECT_EQ(ReadBoundedFile(Put("over", std::string(kLimit + 1, 'b')), kLimit, contents),
              ReadStatus::Refused);
    EXPECT_EQ(contents, "");
    EXPECT_EQ(ReadBoundedFile(Put("empty", ""), kLimit, contents), ReadStatus::Ok);
}

TEST_F(BoundedFileReadTest, MissingIsNotRefused) {
    std::string contents = "old";
    EXPECT_EQ(ReadBoundedFile(Path("none"), kLimit, contents), ReadStatus::Missing);
    EXPECT_EQ(ReadBoundedFile(Path("none/deeper"), kLimit, contents), ReadStatus::Missing);
    EXPECT_EQ(ReadBoundedFile("", kLimit, contents), ReadStatus::Missing);
    EXPECT_EQ(contents, "");
    // A pipe without a writer would block an ordinary open for reading, so this case also requires
    // the read to refuse it without waiting.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadBoundedFile(Path("fifo"), kLimit, contents), ReadStatus::Refused);
    // A directory exists, so it counts as refused and not as missing.
    EXPECT_EQ(ReadBoundedFile(Dir(), kLimit, contents), ReadStatus::Refused);
}

} // namespace
