#include "SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLockName[] = "vantusav.lock";
constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kPrivateDirMode = 0700;

// The runtime directory is private to the user; without one, a directory of our own
// in /tmp, made private, serves.
std::string FallbackDirectory() {
    std::string dir = "/tmp/vantusav-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), kPrivateDirMode) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return {};
    if ((st.st_mode & 077) != 0)
        chmod(dir.c_str(), kPrivateDirMode);
    return dir;
}

} // namespace

std::string SingleInstance::DefaultDirectory() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat st {};
        if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
            return runtime;
    }
    return FallbackDirectory();
}

SingleInstance::SingleInstance(const std::string& directory) {
    const std::string dir = directory.empty() ? DefaultDirectory() : directory;
    if (dir.empty())
        return; // nowhere to keep a lock: run rather than refuse to start
    const std::string path = dir + "/" + kLockName;
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    if (fd_ < 0)
        return;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        anotherRunning_ = (errno == EWOULDBLOCK);
        close(fd_);
        fd_ = -1;
    }
}

SingleInstance::~SingleInstance() {
    Release();
}

void SingleInstance::Release() {
    if (fd_ >= 0) {
        close(fd_); // closing the only descriptor drops the lock
        fd_ = -1;
    }
}
