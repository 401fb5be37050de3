#pragma once
// Finding the user's Wayland compositor where the session does not name it (a program started
// with only DISPLAY, on the compositor's X server): its socket in the runtime directory.

#include <string>
#include <sys/types.h>
#include <vector>

struct wl_display;

// Of the names in a runtime directory, those a compositor gives its socket ("wayland-0",
// "wayland-1", ...; not their ".lock" files), in the order of their numbers.
std::vector<std::string> CompositorSocketNames(std::vector<std::string> names);

// Which of the sockets found, served by `servers` (0 where not known), to take: the first served
// by one of `xServerKin` (the X server's process and the one that started it, when known), else
// the first. -1 when none was found.
int ChosenCompositor(const std::vector<pid_t>& servers, const std::vector<pid_t>& xServerKin);

struct FoundCompositor {
    std::string name;                 // its socket's name in the runtime directory; empty: none
    wl_display* connection = nullptr; // connected to it, for the caller to keep or close
};

// A compositor that answers on a socket of user `uid` in `runtimeDir`, which must be that user's
// private directory. Connects to each socket found; keeps the connection to the one chosen.
FoundCompositor FindCompositor(const std::string& runtimeDir, uid_t uid,
                               const std::vector<pid_t>& xServerKin);
