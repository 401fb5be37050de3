#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kOtherUser = 65534; // nobody
constexpr size_t kMaxAbstractName = sizeof(sockaddr_un::sun_path) - 1;

// Names of this test process alone, so that test runs side by side never meet.
std::vector<std::string> TestNames(const std::string& what, int count = 1) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("vantusav-test-" + std::to_string(getpid()) + "-" + what + "-" +
                        std::to_string(i));
    return names;
}

// Binds `name` as a process other than the saver would: another user's or one of ours.
int BindAbstract(const std::string& name, bool listening) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        (listening && listen(fd, 1) != 0))
        return -1;
    return fd;
}

int WaitFor(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(SingleInstance, SecondInstanceSeesTheFirstUntilItIsReleased) {
    const std::vector<std::string> names = TestNames("second");
    SingleInstance first(names);
    ASSERT_TRUE(first.Held()) << first.Failure();
    {
        SingleInstance second(names);
        EXPECT_TRUE(second.AnotherIsRunning());
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Failure(), "") << "one of ours holds it: nothing to say";
    }
    EXPECT_TRUE(first.Held()) << "a refused start took the lock away";
    EXPECT_TRUE(SingleInstance(names).AnotherIsRunning());
    first.Release();
    SingleInstance next(names);
    EXPECT_FALSE(next.AnotherIsRunning());
    EXPECT_TRUE(next.Held());
}

TEST(SingleInstance, ADeadHolderBlocksNobody) {
    const std::vector<std::string> names = TestNames("dead", 2);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held(names);
        _exit(held.Held() ? 0 : 1); // dies holding the lock, never releasing it
    }
    ASSERT_EQ(WaitFor(child), 0);
    SingleInstance next(names);
    EXPECT_FALSE(next.AnotherIsRunning());
    EXPECT_TRUE(next.Held()) << next.Failure();
}

TEST(SingleInstance, StartsInTheSameInstantLeaveExactlyOneRunning) {
    constexpr int kStarts = 16;
    const std::vector<std::string> names = TestNames("race", 2);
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
            SingleInstance instance(names);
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

// A Wayland session that names its X server too holds both names: a start that knows only
// one of them, either one, still ends.
TEST(SingleInstance, AStartThatKnowsOneOfTheNamesMeetsTheRunningInstance) {
    const std::vector<std::string> both = TestNames("both", 2);
    SingleInstance running(both);
    ASSERT_TRUE(running.Held()) << running.Failure();
    for (const std::string& name : both) {
        SCOPED_TRACE(name);
        SingleInstance later({name});
        EXPECT_TRUE(later.AnotherIsRunning());
    }
    // And a start of the other kind that ran first keeps out the one that knows both.
    running.Release();
    SingleInstance onlyOne({both[1]});
    ASSERT_TRUE(onlyOne.Held());
    SingleInstance knowsBoth(both);
    EXPECT_TRUE(knowsBoth.AnotherIsRunning());
    EXPECT_FALSE(knowsBoth.Held()) << "a refused start keeps no name";
    onlyOne.Release();
    EXPECT_TRUE(SingleInstance({both[0]}).Held()) << "the refused start kept the first name";
}

// A name bound by a process that is no instance of ours: this start does not run, whoever it
// is, so that it cannot run beside an instance that took the name once it was free. Another
// user's is named on one line; one that does not answer is taken for ours.
TEST(SingleInstance, ANameHeldByAnotherProcessKeepsTheStartOut) {
    const struct {
        const char* what;
        bool otherUser;
        bool listening;
        const char* said; // in Failure(); nullptr: nothing said
    } cases[] = {
        {"another user's, answering", true, true, "held by another user (uid 65534)"},
        {"another user's, not listening", true, false, nullptr},
        {"ours, not listening yet", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherUser && geteuid() != 0)
            continue; // only root can be another user
        const std::vector<std::string> names = TestNames(std::to_string(&c - cases));
        int ready[2], done[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(done), 0);
        const pid_t squatter = fork();
        ASSERT_GE(squatter, 0);
        if (squatter == 0) {
            close(ready[0]);
            close(done[1]);
            if (c.otherUser && setuid(kOtherUser) != 0)
                _exit(2);
            const char ok = BindAbstract(names[0], c.listening) >= 0 ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            char wait;
            (void)!read(done[0], &wait, 1);
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        char ok = 0;
        ASSERT_EQ(read(ready[0], &ok, 1), 1);
        ASSERT_EQ(ok, 'y');
        {
            SingleInstance start(names);
            EXPECT_TRUE(start.AnotherIsRunning());
            EXPECT_FALSE(start.Held());
            if (c.said != nullptr) {
                EXPECT_NE(start.Failure().find(c.said), std::string::npos) << start.Failure();
                EXPECT_NE(start.Failure().find("@" + names[0]), std::string::npos);
                EXPECT_EQ(start.Failure().find('\n'), std::string::npos);
            } else {
                EXPECT_EQ(start.Failure(), "");
            }
        }
        close(done[1]);
        close(ready[0]);
        EXPECT_EQ(WaitFor(squatter), 0);
        EXPECT_TRUE(SingleInstance(names).Held()) << "the name is free once the squatter goes";
    }
}

// No socket to be had (no descriptor left): the saver runs and says why on one line.
TEST(SingleInstance, NoLockAtAllRunsAndSaysWhyOnOneLine) {
    const std::vector<std::string> names = TestNames("nofd", 2);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int lowest = dup(0);
        const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        close(lowest);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            _exit(2);
        SingleInstance instance(names);
        const std::string& why = instance.Failure();
        const bool said = why.find("@" + names[0] + ": Too many open files") != std::string::npos &&
                          why.find("@" + names[1]) != std::string::npos &&
                          why.find("running without it") != std::string::npos &&
                          why.find('\n') == std::string::npos;
        _exit(!instance.Held() && !instance.AnotherIsRunning() && said ? 0 : 1);
    }
    EXPECT_EQ(WaitFor(child), 0);

    // A name too long for a socket address is no lock either, and no overrun.
    SingleInstance tooLong({std::string(kMaxAbstractName + 1, 'n')});
    EXPECT_FALSE(tooLong.Held());
    EXPECT_FALSE(tooLong.AnotherIsRunning());
    EXPECT_NE(tooLong.Failure().find("File name too long); running without it"), std::string::npos)
        << tooLong.Failure();
}

// ---- Which names a start takes

TEST(InstanceNames, OneNamePerDisplayNamedWhateverTheDirectoriesHold) {
    const struct {
        const char* display;
        const char* wayland;
        const char* runtime;
        std::vector<std::string> names;
    } cases[] = {
        {":0", "", "", {"vantusav-7-x::0"}},
        {":0", "", "/run/user/7", {"vantusav-7-x::0"}},
        {":0.1", "", "/nowhere/yet", {"vantusav-7-x::0"}},
        {"unix:0", "", "", {"vantusav-7-x::0"}},
        {"unix/:0.0", "", "", {"vantusav-7-x::0"}},
        {":12", "", "", {"vantusav-7-x::12"}},
        {"localhost:10.0", "", "", {"vantusav-7-x:localhost:10"}},
        {"", "wayland-1", "/run/user/7", {"vantusav-7-wayland:/run/user/7/wayland-1"}},
        {"", "/run/user/7/wayland-1", "", {"vantusav-7-wayland:/run/user/7/wayland-1"}},
        {"", "/run/user/7/wayland-1", "/elsewhere", {"vantusav-7-wayland:/run/user/7/wayland-1"}},
        {"", "wayland-1", "/run/user/7//", {"vantusav-7-wayland:/run/user/7/wayland-1"}},
        {":0",
         "wayland-1",
         "/run/user/7",
         {"vantusav-7-x::0", "vantusav-7-wayland:/run/user/7/wayland-1"}},
        // A compositor libwayland cannot find names no display.
        {"", "wayland-1", "", {"vantusav-7"}},
        {"", "wayland-1", "relative", {"vantusav-7"}},
        {"", "", "/run/user/7", {"vantusav-7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " | " + c.wayland + " | " + c.runtime);
        EXPECT_EQ(InstanceNames(7, c.display, c.wayland, c.runtime), c.names);
    }
}

TEST(InstanceNames, AKeyTooLongForASocketNameIsNamedByItsHash) {
    const std::string runtime = "/run/user/7/" + std::string(kMaxAbstractName, 'd');
    const std::vector<std::string> one = InstanceNames(7, "", "wayland-1", runtime);
    const std::vector<std::string> other = InstanceNames(7, "", "wayland-2", runtime);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_LE(one[0].size(), kMaxAbstractName);
    EXPECT_EQ(one[0].rfind("vantusav-7-wayland#", 0), 0u) << one[0];
    EXPECT_NE(one[0], other[0]);
    EXPECT_EQ(InstanceNames(7, "", "wayland-1", runtime + "/"), one) << "the same every start";
    // The longest name that fits is kept as it is.
    const std::string fits = "vantusav-7-wayland:";
    const std::string path = "/" + std::string(kMaxAbstractName - fits.size() - 1, 'p');
    EXPECT_EQ(InstanceNames(7, "", path, ""), std::vector<std::string>{fits + path});
}

} // namespace
