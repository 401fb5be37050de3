#include "RuntimeDirectory.h"

#include "FileDescriptor.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kVariable[] = "XDG_RUNTIME_DIR";
constexpr char kStandardBase[] = "/run/user";
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kOwnerOnly = 0700;

} // namespace

bool IsPrivateDirectory(const struct stat& info, uid_t uid) {
    return S_ISDIR(info.st_mode) && info.st_uid == uid &&
           (info.st_mode & kPermissionBits) == kOwnerOnly;
}

std::string StandardRuntimeDirectory(const std::string& base, uid_t uid) {
    const std::string path = base + "/" + std::to_string(uid);
    const FileDescriptor dir(open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!dir.valid() || fstat(dir.get(), &info) != 0)
        return {};
    if (!IsPrivateDirectory(info, uid))
        return {};
    return path;
}

void UseStandardRuntimeDirectoryWhenUnset() {
    const char* set = std::getenv(kVariable);
    if (set != nullptr && set[0] != '\0')
        return;
    const std::string found = StandardRuntimeDirectory(kStandardBase, geteuid());
    if (!found.empty())
        setenv(kVariable, found.c_str(), 1);
}
