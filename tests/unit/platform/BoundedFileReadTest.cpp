// The bounded read keeps to the limit its caller gives and tells a missing file from a refused one.

#include "BoundedFileRead.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

constexpr size_t kLimit = 10;

class BoundedFileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantusav-read-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Put(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string dir_;
};

TEST_F(BoundedFileReadTest, ReadsUpToTheLimitAndRefusesMore) {
    std::string contents = "old";
    EXPECT_EQ(ReadBoundedFile(Put("at", std::string(kLimit, 'a')), kLimit, contents),
              ReadStatus::Ok);
    EXPECT_EQ(contents, std::string(kLimit, 'a'));
    EXPECT_EQ(ReadBoundedFile(Put("over", std::string(kLimit + 1, 'b')), kLimit, contents),
              ReadStatus::Refused);
    EXPECT_EQ(contents, "");
    EXPECT_EQ(ReadBoundedFile(Put("empty", ""), kLimit, contents), ReadStatus::Ok);
}

TEST_F(BoundedFileReadTest, MissingIsNotRefused) {
    std::string contents = "old";
    EXPECT_EQ(ReadBoundedFile(dir_ + "/none", kLimit, contents), ReadStatus::Missing);
    EXPECT_EQ(ReadBoundedFile(dir_ + "/none/deeper", kLimit, contents), ReadStatus::Missing);
    EXPECT_EQ(ReadBoundedFile("", kLimit, contents), ReadStatus::Missing);
    EXPECT_EQ(contents, "");
    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadBoundedFile(dir_ + "/fifo", kLimit, contents), ReadStatus::Refused);
    EXPECT_EQ(ReadBoundedFile(dir_, kLimit, contents), ReadStatus::Refused);
}

} // namespace
