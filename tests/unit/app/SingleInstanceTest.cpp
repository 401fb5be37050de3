#include "SingleInstance.h"
#include "TempDirTest.h"
#include "WaylandSocketLock.h"

#include <gtest/gtest.h>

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

constexpr uid_t kOtherUser = 65534; // nobody
constexpr mode_t kPrivate = 0700;
constexpr char kSocketName[] = "wayland-1";
// No X server answers there: its socket would be /tmp/.X11-unix/X65000.
constexpr char kSilentXDisplay[] = ":65000";

int WaitFor(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A compositor's runtime directory of the test's own with its socket in it (any file serves:
// the lock only needs it to be there).
class SingleInstanceTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        runtime_ = Path("runtime");
        ASSERT_EQ(mkdir(runtime_.c_str(), kPrivate), 0);
        socket_ = MakeSocket(runtime_);
    }

    static std::string MakeSocket(const std::string& dir) {
        const std::string path = dir + "/" + kSocketName;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path;
        close(fd);
        return path;
    }

    InstanceDisplays Wayland() const { return {"", socket_}; }

    std::string runtime_;
    std::string socket_;
};

TEST_F(SingleInstanceTest, SecondInstanceSeesTheFirstUntilItIsReleased) {
    SingleInstance first(Wayland());
    ASSERT_TRUE(first.Held()) << first.Failure();
    EXPECT_EQ(first.Failure(), "");
    {
        SingleInstance second(Wayland());
        EXPECT_TRUE(second.AnotherIsRunning());
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Failure(), "") << "one of ours holds it: nothing to say";
    }
    EXPECT_TRUE(first.Held()) << "a refused start took the lock away";
    EXPECT_TRUE(SingleInstance(Wayland()).AnotherIsRunning());
    first.Release();
    SingleInstance next(Wayland());
    EXPECT_FALSE(next.AnotherIsRunning());
    EXPECT_TRUE(next.Held());
}

TEST_F(SingleInstanceTest, ADeadHolderBlocksNobody) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held(Wayland());
        _exit(held.Held() ? 0 : 1); // dies holding the lock, never releasing it
    }
    ASSERT_EQ(WaitFor(child), 0);
    SingleInstance next(Wayland());
    EXPECT_FALSE(next.AnotherIsRunning());
    EXPECT_TRUE(next.Held()) << next.Failure();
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
            SingleInstance instance(Wayland());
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

// Another name of the same socket is the same compositor: a link to it (as a sandbox's runtime
// directory may hold), or a path through "..", meets the running instance; a link that lies in
// a directory open to all is still the private directory's lock.
TEST_F(SingleInstanceTest, EveryNameOfTheSocketMeetsTheSameLock) {
    const std::string open = Path("open");
    ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(symlink(socket_.c_str(), (open + "/wayland-0").c_str()), 0);
    const std::string names[] = {open + "/wayland-0", runtime_ + "/../runtime/" + kSocketName};
    SingleInstance running(Wayland());
    ASSERT_TRUE(running.Held()) << running.Failure();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const SingleInstance later({"", name});
        EXPECT_TRUE(later.AnotherIsRunning());
        EXPECT_EQ(later.Failure(), "");
    }
    // And whichever name ran first keeps out the others.
    running.Release();
    const SingleInstance throughLink({"", names[0]});
    ASSERT_TRUE(throughLink.Held()) << throughLink.Failure();
    EXPECT_TRUE(SingleInstance(Wayland()).AnotherIsRunning());
}

// A place where no lock is to be had, or nothing to lock: the saver runs all the same, and says
// why on one line when the place is spoiled, so that whoever spoiled it cannot keep it out.
TEST_F(SingleInstanceTest, NoLockToBeHadRunsAndSaysWhyOnOneLine) {
    const std::string lockFile = runtime_ + "/" + WaylandLockFileName(kSocketName);
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* said; // in Failure(); nullptr: nothing said
        bool rootOnly = false;
    } cases[] = {
        {"no socket there: no compositor", [&] { ASSERT_EQ(unlink(socket_.c_str()), 0); }, nullptr},
        {"no directory there",
         [&] { ASSERT_EQ(rename(runtime_.c_str(), Path("gone").c_str()), 0); }, nullptr},
        {"the directory readable by the group",
         [&] { ASSERT_EQ(chmod(runtime_.c_str(), 0750), 0); },
         "is not the user's own with mode 0700"},
        {"the directory open to all, as /tmp",
         [&] { ASSERT_EQ(chmod(runtime_.c_str(), 01777), 0); },
         "is not the user's own with mode 0700"},
        {"the directory another user's",
         [&] { ASSERT_EQ(chown(runtime_.c_str(), kOtherUser, kOtherUser), 0); },
         "is not the user's own with mode 0700", true},
        {"the lock's name a link",
         [&] { ASSERT_EQ(symlink(Path("elsewhere").c_str(), lockFile.c_str()), 0); },
         "Too many levels of symbolic links"},
        {"the lock's name a directory", [&] { ASSERT_EQ(mkdir(lockFile.c_str(), kPrivate), 0); },
         "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && geteuid() != 0)
            continue; // only root can give a directory away
        c.spoil();
        {
            const SingleInstance start(Wayland());
            EXPECT_FALSE(start.AnotherIsRunning());
            EXPECT_FALSE(start.Held());
            if (c.said == nullptr) {
                EXPECT_EQ(start.Failure(), "");
            } else {
                EXPECT_NE(start.Failure().find(c.said), std::string::npos) << start.Failure();
                EXPECT_NE(start.Failure().find("; running without it"), std::string::npos);
                EXPECT_EQ(start.Failure().find('\n'), std::string::npos);
            }
        }
        // A fresh place for the next case.
        std::filesystem::remove_all(Path("gone"));
        std::filesystem::remove_all(runtime_);
        ASSERT_EQ(mkdir(runtime_.c_str(), kPrivate), 0);
        MakeSocket(runtime_);
    }
}

// No descriptor left: the saver runs and says why on one line.
TEST_F(SingleInstanceTest, NoDescriptorLeftRunsAndSaysWhyOnOneLine) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int lowest = dup(0);
        const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        close(lowest);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            _exit(2);
        const SingleInstance instance(Wayland());
        const std::string& why = instance.Failure();
        const bool said = why.find("Too many open files") != std::string::npos &&
                          why.find("running without it") != std::string::npos &&
                          why.find('\n') == std::string::npos;
        _exit(!instance.Held() && !instance.AnotherIsRunning() && said ? 0 : 1);
    }
    EXPECT_EQ(WaitFor(child), 0);
}

// An X server that does not answer holds nothing: a start that has the compositor's lock runs
// with it and says so; one with no other lock runs without any.
TEST_F(SingleInstanceTest, AnXServerThatDoesNotAnswerIsSaidAndTheRestHolds) {
    {
        const SingleInstance both({kSilentXDisplay, socket_});
        EXPECT_TRUE(both.Held());
        EXPECT_FALSE(both.AnotherIsRunning());
        EXPECT_EQ(both.Failure(), std::string("cannot take the single-instance lock (X display ") +
                                      kSilentXDisplay + ": no answer)");
        EXPECT_TRUE(SingleInstance(Wayland()).AnotherIsRunning());
    }
    const SingleInstance xOnly({kSilentXDisplay, ""});
    EXPECT_FALSE(xOnly.Held());
    EXPECT_FALSE(xOnly.AnotherIsRunning());
    EXPECT_NE(xOnly.Failure().find("no answer); running without it"), std::string::npos)
        << xOnly.Failure();
}

TEST_F(SingleInstanceTest, AStartThatNamesNoDisplayTakesNoLockAndSaysNothing) {
    const SingleInstance none({"", ""});
    EXPECT_FALSE(none.Held());
    EXPECT_FALSE(none.AnotherIsRunning());
    EXPECT_EQ(none.Failure(), "");
}

TEST(WaylandSocketPath, TheSocketIsWhereLibwaylandLooks) {
    const struct {
        const char* wayland;
        const char* runtime;
        const char* path;
    } cases[] = {
        {"wayland-1", "/run/user/7", "/run/user/7/wayland-1"},
        {"/run/user/7/wayland-1", "", "/run/user/7/wayland-1"},
        {"/run/user/7/wayland-1", "/elsewhere", "/run/user/7/wayland-1"},
        // A compositor libwayland cannot find names no socket.
        {"", "/run/user/7", ""},
        {"wayland-1", "", ""},
        {"wayland-1", "relative", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wayland) + " | " + c.runtime);
        EXPECT_EQ(WaylandSocketPath(c.wayland, c.runtime), c.path);
    }
}

} // namespace
