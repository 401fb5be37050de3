/*
 * Pins down when StandardRuntimeDirectory accepts "<base>/<uid>" and when it returns an empty
 * string. Each table case builds one state of that path under a base of its own inside the
 * fixture's temporary directory, and the result is compared with the path or with "". A separate
 * test asks for a different uid than the one whose directory exists.
 */
#include "RuntimeDirectory.h"
#include "TempDirTest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

class RuntimeDirectoryTest : public TempDirTest {};

TEST_F(RuntimeDirectoryTest, OnlyAPrivateDirectoryOfTheUsersOwnIsTaken) {
    // New files belong to the effective user, so this is the id that owns what the cases create.
    const uid_t me = geteuid();
    const std::string mine = std::to_string(me);
    const struct {
        const char* what;
        // Makes `path` (the user's place under the base) or leaves it missing.
        std::function<void(const std::string& path, const std::string& base)> make;
        bool taken;
        bool rootOnly = false;
    } cases[] = {
        {"private directory", [](auto& p, auto&) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }, true},
        {"missing", [](auto&, auto&) {}, false},
        {"readable by the group",
         [](auto& p, auto&) {
             ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
             // The umask trims the mode given to mkdir: under 077, 0750 would become 0700 and the
             // case would test nothing. chmod sets the bits exactly.
             ASSERT_EQ(chmod(p.c_str(), 0750), 0);
         },
         false},
        {"open to all",
         [](auto& p, auto&) {
             ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
             ASSERT_EQ(chmod(p.c_str(), 01777), 0);
         },
         false},
        {"not even the owner may write",
         [](auto& p, auto&) { ASSERT_EQ(mkdir(p.c_str(), 0500), 0); }, false},
        {"a link to a private directory",
         [](auto& p, auto& base) {
             ASSERT_EQ(mkdir((base + "/real").c_str(), 0700), 0);
             // A relative target resolves from the link's own directory, so "real" means base +
             // "/real".
             ASSERT_EQ(symlink("real", p.c_str()), 0);
         },
         false},
        {"a file",
         [](auto& p, auto&) {
             // Mode 0700 matches the accepted directory, leaving the file type as the difference.
             const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
             ASSERT_GE(fd, 0);
             close(fd);
         },
         false},
        {"another user's",
         [](auto& p, auto&) {
             ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
             ASSERT_EQ(chown(p.c_str(), kOtherUser, kOtherUser), 0);
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && me != 0)
            continue; // only root can give a directory away
        // The case's index names its base, so the third case works in "<dir>/2" and no case sees
        // another's leftovers. The loop variable must stay a reference for the subtraction to
        // work.
        const std::string base = Path(std::to_string(&c - cases));
        ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
        const std::string path = base + "/" + mine;
        // A failed ASSERT inside the lambda returns from the lambda alone; the check below still
        // runs.
        c.make(path, base);
        EXPECT_EQ(StandardRuntimeDirectory(base, me), c.taken ? path : "");
    }
}

TEST_F(RuntimeDirectoryTest, TheDirectoryIsTheOneOfTheUserAsked) {
    constexpr uid_t kSomeUser = 4242;
    ASSERT_EQ(mkdir(Path(std::to_string(geteuid())).c_str(), 0700), 0);
    EXPECT_EQ(StandardRuntimeDirectory(Dir(), kSomeUser), "");
}

} // namespace
