#include "SingleInstance.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLockName[] = "vantusav.lock";
constexpr char kDefaultTempDir[] = "/tmp";
constexpr char kTempPrefix[] = "/vantusav-";
constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kPrivateDirMode = 0700;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;
// Numbered directories tried after $TMPDIR/vantusav-UID when that one is squatted.
constexpr int kSpareTempDirectories = 3;

enum class Outcome {
    Taken,
    HeldByAnother,
    PassOver, // this place can never hold our lock: every start goes on to the next one
    Fail,     // this place might work another time: going elsewhere could split the lock
};

struct Attempt {
    Outcome outcome;
    int fd = -1;
    std::string why;
};

// Errors that may pass (a full disk, no descriptors left) say nothing lasting about a place.
bool IsPassingError(int error) {
    switch (error) {
    case EAGAIN:
    case EDQUOT:
    case EINTR:
    case EIO:
    case EMFILE:
    case ENFILE:
    case ENOLCK:
    case ENOMEM:
    case ENOSPC:
        return true;
    default:
        return false;
    }
}

Attempt Trouble(int error, const std::string& what) {
    const std::string text = error == ELOOP ? "a symbolic link" : std::strerror(error);
    return {IsPassingError(error) ? Outcome::Fail : Outcome::PassOver, -1, what + ": " + text};
}

Attempt PassOver(const std::string& what, const char* why) {
    return {Outcome::PassOver, -1, what + ": " + why};
}

Attempt TryPlace(const LockDirectory& place) {
    const char* dirPath = place.path.c_str();
    if (place.shared && mkdir(dirPath, kPrivateDirMode) != 0 && errno != EEXIST)
        return Trouble(errno, place.path);
    // O_PATH: the directory is only looked at and the lock made in it, never read.
    const FileDescriptor dir(
        open(dirPath, O_PATH | O_DIRECTORY | O_CLOEXEC | (place.shared ? O_NOFOLLOW : 0)));
    if (!dir.valid())
        return Trouble(errno, place.path);
    struct stat info {};
    if (fstat(dir.get(), &info) != 0)
        return Trouble(errno, place.path);
    if (info.st_uid != geteuid())
        return PassOver(place.path, "belongs to another user");
    if ((info.st_mode & kWritableByOthers) != 0)
        return PassOver(place.path, "others may write to it");

    const std::string lockPath = place.path + "/" + kLockName;
    // The lock needs no write access; O_NONBLOCK keeps anything but a file from blocking.
    FileDescriptor lock(openat(dir.get(), kLockName,
                               O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                               kPrivateMode));
    if (!lock.valid())
        return Trouble(errno, lockPath);
    if (fstat(lock.get(), &info) != 0)
        return Trouble(errno, lockPath);
    if (!S_ISREG(info.st_mode))
        return PassOver(lockPath, "not a regular file");
    if (info.st_uid != geteuid())
        return PassOver(lockPath, "belongs to another user");
    if (flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return {Outcome::HeldByAnother, -1, {}};
        return Trouble(errno, lockPath);
    }
    return {Outcome::Taken, lock.Release(), {}};
}

} // namespace

std::vector<LockDirectory> LockDirectories(const char* runtimeDir, const std::string& tempBase) {
    std::vector<LockDirectory> places;
    if (runtimeDir != nullptr && runtimeDir[0] == '/')
        places.push_back({runtimeDir, false});
    places.push_back({tempBase, true});
    for (int i = 2; i < 2 + kSpareTempDirectories; ++i)
        places.push_back({tempBase + "-" + std::to_string(i), true});
    return places;
}

std::string TempLockBase(const char* tempDir) {
    const std::string dir = tempDir != nullptr && tempDir[0] == '/' ? tempDir : kDefaultTempDir;
    return dir + kTempPrefix + std::to_string(geteuid());
}

std::vector<LockDirectory> LockDirectories() {
    return LockDirectories(std::getenv("XDG_RUNTIME_DIR"), TempLockBase(std::getenv("TMPDIR")));
}

SingleInstance::SingleInstance(const std::vector<LockDirectory>& places) {
    std::string reasons;
    for (const LockDirectory& place : places) {
        const Attempt attempt = TryPlace(place);
        if (attempt.outcome == Outcome::Taken) {
            fd_ = attempt.fd;
            return;
        }
        if (attempt.outcome == Outcome::HeldByAnother) {
            anotherRunning_ = true;
            return;
        }
        reasons += (reasons.empty() ? "" : "; ") + attempt.why;
        if (attempt.outcome == Outcome::Fail)
            break;
    }
    // Nowhere to keep a lock: run rather than refuse to start, and say so.
    failure_ = "cannot take the single-instance lock (" +
               (reasons.empty() ? std::string("no place to keep it") : reasons) +
               "); running without it";
}

SingleInstance::SingleInstance(const std::string& directory)
    : SingleInstance(std::vector<LockDirectory>{{directory, false}}) {}

SingleInstance::~SingleInstance() {
    Release();
}

void SingleInstance::Release() {
    if (fd_ >= 0) {
        close(fd_); // closing the only descriptor drops the lock
        fd_ = -1;
    }
}
