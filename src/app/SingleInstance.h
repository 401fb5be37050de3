#pragma once
// The single-instance rule: the first process to take the lock runs, every later one
// ends at once. The kernel drops the lock when its holder dies, so a crashed instance
// never blocks the next start.
//
// The lock is a name in the abstract Unix socket namespace, one per user and display: bound
// by the running instance, it needs no directory, so every start of the session meets the
// same name whatever directories come and go. A user's savers on different displays (another
// seat, a second X server) each have their own. A start whose display is named both ways (a
// Wayland session that names its X server too) takes a name for each, so that a start that
// knows only one of them still meets the running instance. Abstract names belong to the
// network namespace: a start inside another one (a sandbox without network) does not see them.

#include <string>
#include <sys/types.h>
#include <vector>

// The X display's identity: ":0", ":0.0", "unix:0" and "unix:0.1" are all ":0" (the saver
// covers the whole display, every screen); other hosts ("localhost:10", a forwarded display)
// keep their host.
std::string XDisplayKey(const std::string& display);
// The compositor's socket: `waylandDisplay` when it is a path, else in `runtimeDir` (as
// libwayland finds it), with doubled and trailing slashes taken out; empty when neither
// gives an absolute path.
std::string WaylandSocketKey(const std::string& waylandDisplay, const std::string& runtimeDir);
// The lock names of user `uid` for the displays in the environment given, X first: one for
// each display named, one per user when none is.
std::vector<std::string> InstanceNames(uid_t uid, const std::string& display,
                                       const std::string& waylandDisplay,
                                       const std::string& runtimeDir);
// The same for this process: DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
std::vector<std::string> InstanceNames();

class SingleInstance {
public:
    // Takes every one of `names` (abstract socket names, without the leading zero byte).
    explicit SingleInstance(const std::vector<std::string>& names = InstanceNames());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when one of the names is held by another process: an instance of ours, or a process
    // of another user (Failure() says so when that process listens, as only a stranger's does).
    // Either way this start must not run.
    bool AnotherIsRunning() const { return anotherRunning_; }
    // True while this instance holds the lock.
    bool Held() const { return !fds_.empty(); }
    // What went wrong, one line; empty when the lock was taken or an instance of ours has it.
    const std::string& Failure() const { return failure_; }
    // Gives the lock up early, so that a new start is not swallowed.
    void Release();

private:
    std::vector<int> fds_;
    bool anotherRunning_ = false;
    std::string failure_;
};
