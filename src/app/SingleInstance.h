#pragma once
// The single-instance rule: the first process to take the lock runs, every later one
// ends at once. The kernel drops the lock when its holder dies, so a crashed instance
// never blocks the next start.
//
// The lock is a file in a directory that only this user can write to: the runtime directory,
// or else one of ours in the temporary directory ($TMPDIR, else /tmp). A directory that is someone
// else's or writable by others, or a lock name that is a link, a directory or anything but our own
// regular file, is passed over for the next place; every start walks the same places in the same
// order, so all of them meet at the same file.

#include <string>
#include <vector>

struct LockDirectory {
    std::string path;
    // In a directory others can write to (/tmp): made when missing, and never followed when it
    // is a link.
    bool shared = false;
};

// The places to try, in order: `runtimeDir` when it is an absolute path, then `tempBase`
// ("/tmp/vantusav-UID") and a few numbered directories beside it.
std::vector<LockDirectory> LockDirectories(const char* runtimeDir, const std::string& tempBase);
// "<tempDir>/vantusav-UID", where `tempDir` is used only when it is an absolute path ("/tmp"
// otherwise).
std::string TempLockBase(const char* tempDir);
// The same for this process: XDG_RUNTIME_DIR and TempLockBase(TMPDIR).
std::vector<LockDirectory> LockDirectories();

class SingleInstance {
public:
    // Takes the lock in the first usable place of `places`.
    explicit SingleInstance(const std::vector<LockDirectory>& places = LockDirectories());
    // Takes the lock in `directory`, a private directory of ours, and nowhere else.
    explicit SingleInstance(const std::string& directory);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another instance holds the lock.
    bool AnotherIsRunning() const { return anotherRunning_; }
    // True while this instance holds the lock.
    bool Held() const { return fd_ >= 0; }
    // Why no lock could be had, one line; empty when it was taken or another instance has it.
    const std::string& Failure() const { return failure_; }
    // Gives the lock up early, so that a new start is not swallowed.
    void Release();

private:
    int fd_ = -1;
    bool anotherRunning_ = false;
    std::string failure_;
};
