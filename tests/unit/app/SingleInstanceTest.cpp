#include "SingleInstance.h"
#include "TempDirTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class SingleInstanceTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        dir_ = Dir();
    }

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

// ---- Where the lock is kept

constexpr uid_t kOtherUser = 65534; // nobody

struct PlaceCase {
    const char* what;
    // Spoils the first place (`runtime`, a private directory of ours) or the second (`squat`,
    // a shared place not yet made) before any start.
    std::function<void(const std::string& runtime, const std::string& squat)> spoil;
    bool rootOnly = false;
};

void MakeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path;
    close(fd);
}

const PlaceCase kSpoiledPlaces[] = {
    {"lock name a link to a file of ours",
     [](const std::string& runtime, const std::string&) {
         MakeFile(runtime + "/../elsewhere");
         ASSERT_EQ(symlink("../elsewhere", (runtime + "/vantusav.lock").c_str()), 0);
     }},
    {"lock name a dangling link",
     [](const std::string& runtime, const std::string&) {
         ASSERT_EQ(symlink("../made-by-open", (runtime + "/vantusav.lock").c_str()), 0);
     }},
    {"lock name a directory",
     [](const std::string& runtime, const std::string&) {
         ASSERT_EQ(mkdir((runtime + "/vantusav.lock").c_str(), 0700), 0);
     }},
    {"lock name a FIFO",
     [](const std::string& runtime, const std::string&) {
         ASSERT_EQ(mkfifo((runtime + "/vantusav.lock").c_str(), 0600), 0);
     }},
    {"runtime directory writable by others",
     [](const std::string& runtime, const std::string&) {
         ASSERT_EQ(chmod(runtime.c_str(), 0777), 0);
     }},
    {"runtime directory another user's",
     [](const std::string& runtime, const std::string&) {
         ASSERT_EQ(chown(runtime.c_str(), kOtherUser, kOtherUser), 0);
     },
     true},
};

const PlaceCase kSquattedTempPlaces[] = {
    {"made beforehand by another user, open to all",
     [](const std::string&, const std::string& squat) {
         ASSERT_EQ(mkdir(squat.c_str(), 0777), 0);
         ASSERT_EQ(chmod(squat.c_str(), 0777), 0);
         ASSERT_EQ(chown(squat.c_str(), kOtherUser, kOtherUser), 0);
     },
     true},
    {"ours but open to all",
     [](const std::string&, const std::string& squat) {
         ASSERT_EQ(mkdir(squat.c_str(), 0777), 0);
         ASSERT_EQ(chmod(squat.c_str(), 0777), 0);
     }},
    {"a link to a private directory of ours",
     [](const std::string& runtime, const std::string& squat) {
         ASSERT_EQ(symlink(runtime.c_str(), squat.c_str()), 0);
     }},
    {"a file", [](const std::string&, const std::string& squat) { MakeFile(squat); }},
};

// The file type at `path` (not following a link), 0 for nothing.
mode_t TypeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

bool IsLockFile(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

// Two starts meet at the next place when one is spoiled; what was spoiled is left as it was.
TEST_F(SingleInstanceTest, SpoiledPlacesArePassedOverByEveryStart) {
    for (const PlaceCase& c : kSpoiledPlaces) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && geteuid() != 0)
            continue; // only root can give a directory away
        const std::string runtime = dir_ + "/" + std::to_string(&c - kSpoiledPlaces) + "/run";
        std::filesystem::create_directories(runtime);
        ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
        const std::string temp = runtime + "/../tmp-base";
        c.spoil(runtime, temp);
        const mode_t spoiledType = TypeOf(runtime + "/vantusav.lock");
        const std::vector<LockDirectory> places = LockDirectories(runtime.c_str(), temp);

        SingleInstance first(places);
        ASSERT_TRUE(first.Held()) << first.Failure();
        SingleInstance second(places);
        EXPECT_TRUE(second.AnotherIsRunning()) << second.Failure();
        EXPECT_TRUE(IsLockFile(temp + "/vantusav.lock"));
        EXPECT_FALSE(std::filesystem::exists(runtime + "/../made-by-open"));
        EXPECT_EQ(TypeOf(runtime + "/vantusav.lock"), spoiledType);
    }
}

TEST_F(SingleInstanceTest, ASquattedTempDirectoryGivesWayToANumberedOne) {
    for (const PlaceCase& c : kSquattedTempPlaces) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && geteuid() != 0)
            continue;
        const std::string base = dir_ + "/" + std::to_string(&c - kSquattedTempPlaces);
        std::filesystem::create_directories(base + "/run");
        ASSERT_EQ(chmod((base + "/run").c_str(), 0700), 0);
        const std::string squat = base + "/vantusav-1000";
        c.spoil(base + "/run", squat);
        // No runtime directory, as for a start from cron or a plain su.
        const std::vector<LockDirectory> places = LockDirectories(nullptr, squat);

        SingleInstance first(places);
        ASSERT_TRUE(first.Held()) << first.Failure();
        SingleInstance second(places);
        EXPECT_TRUE(second.AnotherIsRunning()) << second.Failure();
        EXPECT_TRUE(IsLockFile(squat + "-2/vantusav.lock"));
        struct stat st {};
        ASSERT_EQ(stat((squat + "-2").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_FALSE(std::filesystem::exists(base + "/run/vantusav.lock"));
    }
}

TEST_F(SingleInstanceTest, NoPlaceAtAllRunsAndSaysWhyOnOneLine) {
    ASSERT_EQ(mkdir((dir_ + "/run").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir_ + "/run/vantusav.lock").c_str(), 0700), 0);
    MakeFile(dir_ + "/file");
    // A shared place below a file can never be made.
    SingleInstance instance(LockDirectories((dir_ + "/run").c_str(), dir_ + "/file/vantusav"));
    EXPECT_FALSE(instance.Held());
    EXPECT_FALSE(instance.AnotherIsRunning());
    const std::string& why = instance.Failure();
    EXPECT_NE(why.find(dir_ + "/run/vantusav.lock: Is a directory"), std::string::npos) << why;
    EXPECT_NE(why.find(dir_ + "/file/vantusav-4: Not a directory"), std::string::npos) << why;
    EXPECT_NE(why.find("running without it"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

// A place that might work another time (here: no descriptor left) ends the search there, so
// that two starts never take the lock in two different places.
TEST_F(SingleInstanceTest, ATroubleThatMayPassStopsTheSearch) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int lowest = dup(0);
        const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        close(lowest);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            _exit(2);
        // Not one descriptor is free, not even for the first directory.
        SingleInstance instance(LockDirectories(dir_.c_str(), dir_ + "/tmp"));
        const bool stopped = !instance.Held() && !instance.AnotherIsRunning() &&
                             instance.Failure().find(dir_ + "/tmp") == std::string::npos;
        _exit(stopped ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/tmp"));
}

TEST(LockDirectories, RuntimeDirectoryFirstThenOurOwnInTmp) {
    const std::vector<LockDirectory> places = LockDirectories("/run/user/7", "/tmp/vantusav-7");
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[0].path, "/run/user/7");
    EXPECT_FALSE(places[0].shared);
    const char* spares[] = {"/tmp/vantusav-7", "/tmp/vantusav-7-2", "/tmp/vantusav-7-3",
                            "/tmp/vantusav-7-4"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(places[i + 1].path, spares[i]);
        EXPECT_TRUE(places[i + 1].shared);
    }
    // A relative or missing runtime directory is no place.
    EXPECT_EQ(LockDirectories("run/user/7", "/tmp/x").front().path, "/tmp/x");
    EXPECT_EQ(LockDirectories(nullptr, "/tmp/x").front().path, "/tmp/x");
    EXPECT_EQ(LockDirectories().back().path, TempLockBase(std::getenv("TMPDIR")) + "-4");
}

TEST(LockDirectories, TheTemporaryPlaceFollowsTmpdirWhenItIsAbsolute) {
    const std::string uid = std::to_string(geteuid());
    const struct {
        const char* tmpdir;
        std::string base;
    } cases[] = {
        {nullptr, "/tmp/vantusav-" + uid},
        {"", "/tmp/vantusav-" + uid},
        {"tmp", "/tmp/vantusav-" + uid},
        {"/var/tmp", "/var/tmp/vantusav-" + uid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TempLockBase(c.tmpdir), c.base) << (c.tmpdir ? c.tmpdir : "(unset)");
}

} // namespace
