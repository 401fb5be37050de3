#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantusav-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;
};

TEST_F(SingleInstanceTest, SecondInstanceSeesTheFirst) {
    SingleInstance first(dir_);
    ASSERT_FALSE(first.AnotherIsRunning());
    SingleInstance second(dir_);
    EXPECT_TRUE(second.AnotherIsRunning());
}

TEST_F(SingleInstanceTest, ReleaseLetsTheNextStartRun) {
    SingleInstance first(dir_);
    first.Release();
    SingleInstance next(dir_);
    EXPECT_FALSE(next.AnotherIsRunning());
}

TEST_F(SingleInstanceTest, ADeadHolderBlocksNobody) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held(dir_);
        _exit(held.AnotherIsRunning() ? 1 : 0); // dies holding the lock, never releasing it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    SingleInstance next(dir_);
    EXPECT_FALSE(next.AnotherIsRunning());
}

TEST_F(SingleInstanceTest, StartsInTheSameInstantLeaveExactlyOneRunning) {
    constexpr int kStarts = 16;
    int gate[2], results[2], release[2];
    ASSERT_EQ(pipe(gate), 0);
    ASSERT_EQ(pipe(results), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kStarts; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            close(release[1]);
            char c;
            (void)!read(gate[0], &c, 1); // all wait here, then go at once
            SingleInstance instance(dir_);
            const char outcome = instance.AnotherIsRunning() ? 'L' : 'W';
            (void)!write(results[1], &outcome, 1);
            (void)!read(release[0], &c, 1); // keep the lock until every start has tried
            _exit(0);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]); // opens the gate for every child
    close(results[1]);
    int running = 0;
    for (int i = 0; i < kStarts; ++i) {
        char outcome = 0;
        ASSERT_EQ(read(results[0], &outcome, 1), 1);
        running += outcome == 'W';
    }
    close(release[1]);
    for (pid_t child : children)
        waitpid(child, nullptr, 0);
    EXPECT_EQ(running, 1);
}

TEST(SingleInstanceDirectory, IsPrivateToTheUser) {
    const std::string dir = SingleInstance::DefaultDirectory();
    ASSERT_FALSE(dir.empty());
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(st.st_mode & 077, 0u) << dir;
}

} // namespace
