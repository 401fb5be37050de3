/*
 * Resolves symbolic links and prepares directories before a file is written. FinalLinkTarget
 * follows links one hop at a time, using DirectoryOf to place relative targets, and
 * CreateParentDirectories works from the topmost directory down.
 */
#include "LinkTarget.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Same bound as the kernel's for a path lookup.
constexpr int kMaxLinkHops = 40;
constexpr mode_t kPrivateDirectoryMode = 0700;
} // namespace

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::optional<std::string> FinalLinkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        // A missing path is a valid answer, as the file may be about to be created; this covers a
        // link whose target does not exist.
        if (lstat(current.c_str(), &info) != 0)
            return errno == ENOENT ? std::optional(current) : std::nullopt;
        if (!S_ISLNK(info.st_mode))
            return current;

        std::vector<char> target(PATH_MAX);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        // readlink cuts a long target without an error, so a full buffer counts as too long.
        // Refusing 0 also keeps next.front() valid.
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
            if (length >= 0)
                errno = ENAMETOOLONG;
            return std::nullopt;
        }
        const std::string next(target.data(), static_cast<size_t>(length));
        // A relative target counts from the link's own directory: "/a/b" pointing to "c" leads to
        // "/a/c".
        current = next.front() == '/' ? next : DirectoryOf(current) + "/" + next;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool CreateParentDirectories(const std::string& path) {
    const std::string directory = DirectoryOf(path);
    // Starting at 1 skips a leading slash, which would give an empty prefix. For "/a/b/c.ini" the
    // prefixes are "/a" and "/a/b".
    for (size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string prefix = directory.substr(0, slash);
        if (mkdir(prefix.c_str(), kPrivateDirectoryMode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    // EEXIST is also what mkdir reports for a plain file, so the result is checked; stat follows
    // links, so a link to a directory passes.
    if (stat(directory.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}
