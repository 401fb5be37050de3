/*
 * Tests a directory's type, owner and exact mode; the path form opens it and passes on what fstat
 * reports for that descriptor.
 */
#include "PrivateDirectory.h"

#include "FileDescriptor.h"

#include <fcntl.h>

namespace {

// Covers the set-ID and sticky bits too, so mode 01700 does not pass as 0700.
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kOwnerOnly = 0700;

} // namespace

bool IsPrivateDirectory(const struct stat& info, uid_t uid) {
    return S_ISDIR(info.st_mode) && info.st_uid == uid &&
           (info.st_mode & kPermissionBits) == kOwnerOnly;
}

bool IsPrivateDirectory(const std::string& path, uid_t uid) {
    const FileDescriptor dir(open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!dir.valid() || fstat(dir.get(), &info) != 0)
        return false;
    return IsPrivateDirectory(info, uid);
}
