/*
 * Works out which displays a start names and takes a lock for each, the compositor's before the X
 * server's. The constructor does all the locking; the caller then asks AnotherIsRunning and
 * Failure, and calls Release once its window has gone.
 */
#include "SingleInstance.h"

#include "Environment.h"

#include <string>

std::string WaylandSocketPath(const std::string& waylandDisplay, const std::string& runtimeDir) {
    if (waylandDisplay.empty())
        return {};
    if (waylandDisplay[0] == '/')
        return waylandDisplay;
    // A relative name needs an absolute directory: "wayland-0" in "/run/user/1000" gives
    // "/run/user/1000/wayland-0".
    if (runtimeDir.empty() || runtimeDir[0] != '/')
        return {};
    return runtimeDir + "/" + waylandDisplay;
}

InstanceDisplays InstanceDisplaysOf(const std::string& xDisplay) {
    return {xDisplay, WaylandSocketPath(EnvironmentValue("WAYLAND_DISPLAY"),
                                        EnvironmentValue("XDG_RUNTIME_DIR"))};
}

SingleInstance::SingleInstance(const InstanceDisplays& displays) {
    std::string trouble;
    const auto note = [&trouble](const std::string& what) {
        trouble += (trouble.empty() ? "" : "; ") + what;
    };
    if (!displays.waylandSocket.empty()) {
        wayland_.emplace(displays.waylandSocket);
        if (wayland_->Result() == WaylandSocketLock::Outcome::HeldElsewhere) {
            anotherRunning_ = true;
            return;
        }
        if (wayland_->Result() == WaylandSocketLock::Outcome::Trouble)
            note(wayland_->Trouble());
    }
    if (!displays.x.empty()) {
        x_.emplace(displays.x);
        if (x_->Result() == X11DisplayLock::Outcome::HeldElsewhere) {
            anotherRunning_ = true;
            // The compositor's lock may already be ours; a start that is about to end must not
            // keep it.
            Release();
            return;
        }
        if (x_->Result() == X11DisplayLock::Outcome::NoAnswer)
            note("X display " + displays.x + ": no answer");
    }
    // A compositor without a socket adds no trouble. If one lock fails and the other is taken, the
    // message leaves out "running without it", since Held() is true.
    if (trouble.empty())
        return;
    // No lock to be had: run rather than let whatever spoiled it decide, and say so.
    failure_ = "cannot take the single-instance lock (" + trouble + ")" +
               (Held() ? "" : "; running without it");
}

bool SingleInstance::Held() const {
    return (wayland_ && wayland_->Held()) || (x_ && x_->Held());
}

void SingleInstance::Release() {
    if (wayland_)
        wayland_->Release();
    if (x_)
        x_->Release();
}
