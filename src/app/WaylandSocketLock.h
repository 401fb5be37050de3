#pragma once
// One saver per Wayland compositor: a file locked (flock) beside the compositor's socket, in
// the directory that holds it. That directory must be the user's own with mode 0700, so that no
// one else can open the file, let alone lock it; it is there as long as the socket is. The
// kernel drops the lock with its holder. A link to the socket leads to the same lock: the
// socket's real place counts, not the name a start was given.

#include <string>

class WaylandSocketLock {
public:
    enum class Outcome {
        Taken,         // this process holds it
        HeldElsewhere, // another process of the user holds it: a saver already runs there
        NoSocket,      // no socket at that path, so no compositor: nothing to hold
        Trouble,       // no lock to be had; Trouble() says why
    };

    // Takes the lock of the compositor whose socket is at `socketPath` (absolute).
    explicit WaylandSocketLock(const std::string& socketPath);
    ~WaylandSocketLock();
    WaylandSocketLock(const WaylandSocketLock&) = delete;
    WaylandSocketLock& operator=(const WaylandSocketLock&) = delete;

    // What the start found.
    Outcome Result() const { return outcome_; }
    // Why there is no lock, for Outcome::Trouble; empty otherwise.
    const std::string& Trouble() const { return trouble_; }
    // True while this process holds the lock.
    bool Held() const { return fd_ >= 0; }
    // Gives the lock up now.
    void Release();

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Trouble;
    std::string trouble_;
};

// The lock file's name beside the socket named `socketName`.
std::string WaylandLockFileName(const std::string& socketName);
