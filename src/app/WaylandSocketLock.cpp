#include "WaylandSocketLock.h"

#include "FileDescriptor.h"
#include "PrivateDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Our own name first: nothing that looks for compositors' sockets ("wayland-*") takes it for one.
constexpr char kLockPrefix[] = "vantusav-";
constexpr char kLockSuffix[] = ".lock";
constexpr mode_t kLockMode = 0600;

// `path` with every link and "." or ".." resolved; empty, with `error` set, when that fails.
std::string RealPath(const std::string& path, int& error) {
    const std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
    error = real ? 0 : errno;
    return real ? std::string(real.get()) : std::string();
}

} // namespace

std::string WaylandLockFileName(const std::string& socketName) {
    return kLockPrefix + socketName + kLockSuffix;
}

WaylandSocketLock::WaylandSocketLock(const std::string& socketPath) {
    const auto fail = [this](const std::string& where, const std::string& why) {
        trouble_ = where + ": " + why;
    };
    int error = 0;
    const std::string socket = RealPath(socketPath, error);
    if (socket.empty()) {
        if (error == ENOENT || error == ENOTDIR)
            outcome_ = Outcome::NoSocket;
        else
            fail(socketPath, std::strerror(error));
        return;
    }
    const size_t slash = socket.rfind('/');
    const std::string dirPath = slash == 0 ? "/" : socket.substr(0, slash);
    // The directory checked is the one the file is made in, whatever is renamed meanwhile.
    const FileDescriptor dir(open(dirPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!dir.valid() || fstat(dir.get(), &info) != 0) {
        fail(dirPath, std::strerror(errno));
        return;
    }
    if (!IsPrivateDirectory(info, geteuid())) {
        fail(dirPath, "the directory of the compositor's socket is not the user's own with "
                      "mode 0700");
        return;
    }
    const std::string name = WaylandLockFileName(socket.substr(slash + 1));
    FileDescriptor lock(openat(dir.get(), name.c_str(),
                               O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                               kLockMode));
    if (!lock.valid()) {
        fail(dirPath + "/" + name, std::strerror(errno));
        return;
    }
    if (flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            outcome_ = Outcome::HeldElsewhere;
        else
            fail(dirPath + "/" + name, std::strerror(errno));
        return;
    }
    fd_ = lock.Release();
    outcome_ = Outcome::Taken;
}

WaylandSocketLock::~WaylandSocketLock() {
    Release();
}

void WaylandSocketLock::Release() {
    // Closing the only descriptor drops the lock.
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}
