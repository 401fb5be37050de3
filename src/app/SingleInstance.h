#pragma once
// The single-instance rule: the first process to take the lock of its display runs, every later
// one ends at once. The display holds the lock: on X the server itself (X11DisplayLock.h), on
// Wayland a file beside the compositor's socket in the user's private directory
// (WaylandSocketLock.h). So only someone who can already use the display could hold it, and every
// start meets the running saver's lock whatever network namespace it runs in and whatever
// directories come and go. The X server and the kernel drop the lock with its holder, so a
// crashed instance never blocks the next start. A start whose display is named both ways (a
// Wayland session that names its X server too) takes both, so that a start that knows only one
// of them still meets the running instance. Savers on different displays (another seat, a
// second X server) each have their own; a start that names no display takes none.

#include "WaylandSocketLock.h"
#include "X11DisplayLock.h"

#include <optional>
#include <string>

struct InstanceDisplays {
    std::string x;             // the X display named; empty when none
    std::string waylandSocket; // the compositor's socket, an absolute path; empty when none
};

// The compositor's socket: `waylandDisplay` when it is a path, else in `runtimeDir` (as
// libwayland finds it); empty when neither gives an absolute path.
std::string WaylandSocketPath(const std::string& waylandDisplay, const std::string& runtimeDir);
// The displays of a start that names X display `xDisplay` (-display, else DISPLAY), with the
// compositor WAYLAND_DISPLAY and XDG_RUNTIME_DIR name.
InstanceDisplays InstanceDisplaysOf(const std::string& xDisplay);

class SingleInstance {
public:
    // Takes the lock of each display named, the compositor's first: every start takes them in
    // the same order, so two starts never hold one each.
    explicit SingleInstance(const InstanceDisplays& displays);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another process holds the lock of one of the displays: this start must not run.
    bool AnotherIsRunning() const { return anotherRunning_; }
    // True while this instance holds a lock.
    bool Held() const;
    // What went wrong, one line; empty when every lock was taken or an instance holds one.
    const std::string& Failure() const { return failure_; }
    // Gives the locks up early, so that a new start is not swallowed.
    void Release();

private:
    std::optional<WaylandSocketLock> wayland_;
    std::optional<X11DisplayLock> x_;
    bool anotherRunning_ = false;
    std::string failure_;
};
