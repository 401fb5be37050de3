/*
 * Tests the search for a running Wayland compositor, step by step. File names are first reduced to
 * those of compositor sockets, then one server is picked by comparing process ids with those tied
 * to the X server. The last test runs the whole search over a real socket in a temporary
 * directory. A connection that the search returns is the caller's to disconnect.
 */
#include "CompositorSocket.h"
#include "TempDirTest.h"

#include <gtest/gtest.h>
#include <wayland-client-core.h>

#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(CompositorSocket, OnlyTheCompositorsSocketsAreTriedInTheOrderOfTheirNumbers) {
    // The numbers are compared as numbers: sorted as text, wayland-10 would come before wayland-2.
    // Anything but digits after the dash, or nothing at all, rules a name out.
    const std::vector<std::string> found =
        CompositorSocketNames({"wayland-10", "pulse", "wayland-1.lock", "wayland-2", "wayland-",
                               "wayland-0x", "wayland-1", "wayland-0-legacy", "bus", "wayland-0"});
    EXPECT_EQ(found,
              (std::vector<std::string>{"wayland-0", "wayland-1", "wayland-2", "wayland-10"}));
}

TEST(CompositorSocket, TheCompositorThatStartedTheXServerIsChosenElseTheFirst) {
    struct Case {
        const char* name;
        std::vector<pid_t> servers, xServerKin;
        // An index into servers, or -1 when there are none. Servers {7, 9, 42} with kin {5, 42}
        // give 2; without a match it is 0. An id of 0 means unknown, so {9, 0} with {0, 0} gives
        // 0, not 1.
        int chosen;
    };
    for (const Case& c : {
             Case{"none found", {}, {42, 1}, -1},
             Case{"the one listening on the X socket", {7, 42, 9}, {42, 1}, 1},
             Case{"the one that started the X server", {7, 9, 42}, {5, 42}, 2},
             Case{"the X server's not among them", {7, 9}, {42, 1}, 0},
             Case{"the X server's process not known", {7, 9}, {}, 0},
             Case{"a server whose process is not known", {9, 0}, {0, 0}, 0},
         })
        EXPECT_EQ(ChosenCompositor(c.servers, c.xServerKin), c.chosen) << c.name;
}

class CompositorSearch : public TempDirTest {};

// A socket that takes connections, as a compositor's does, though it never speaks.
int ListeningSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminator; the last byte is left out and stays zero from the initialization
    // above.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(CompositorSearch, OnlyASocketInTheUsersPrivateDirectoryIsTaken) {
    const std::string dir = Path("runtime");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const int fd = ListeningSocket(dir + "/wayland-3");
    ASSERT_GE(fd, 0);
    FoundCompositor found = FindCompositor(dir, geteuid(), {});
    EXPECT_EQ(found.name, "wayland-3");
    EXPECT_NE(found.connection, nullptr);
    if (found.connection)
        wl_display_disconnect(found.connection);

    ASSERT_EQ(chmod(dir.c_str(), 0755), 0); // others may put a socket of theirs there
    found = FindCompositor(dir, geteuid(), {});
    EXPECT_TRUE(found.name.empty());
    EXPECT_EQ(found.connection, nullptr);
    // Made private again, so that the checks below fail for their own reasons and not for the
    // mode.
    ASSERT_EQ(chmod(dir.c_str(), 0700), 0);

    EXPECT_TRUE(FindCompositor(dir, geteuid() + 1, {}).name.empty()) << "another user's";
    // Closing the descriptor leaves the socket's file in place, so the name is still found but a
    // connection is refused.
    close(fd);
    EXPECT_TRUE(FindCompositor(dir, geteuid(), {}).name.empty()) << "no one answers";
}

} // namespace
