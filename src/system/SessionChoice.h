#pragma once
// Which display system the program runs on: a Wayland session when WAYLAND_DISPLAY names a
// compositor that answers (even when DISPLAY names its X server for older programs), else the
// X server DISPLAY names. A Qt platform the user chose (QT_QPA_PLATFORM, -platform) is Qt's
// own; the saver still presents on Wayland in a Wayland session.

#include <functional>
#include <string>

struct SessionEnvironment {
    std::string qtPlatform;     // the user's choice for Qt, ";"-separated; empty when none
    std::string display;        // the X display to use (-display, else DISPLAY)
    std::string waylandDisplay; // WAYLAND_DISPLAY
    // Connect and tell whether anyone answers; asked only when the answer matters.
    std::function<bool()> xAnswers;
    std::function<bool()> waylandAnswers; // the named compositor, or libwayland's default one
};

struct SessionChoice {
    bool canRun = false;
    bool wayland = false;   // the saver presents as a Wayland client
    std::string qtPlatform; // what to set for Qt; empty to leave it as it is
    std::string problem;    // why it cannot run, for the one line it prints
};

SessionChoice ChooseSession(const SessionEnvironment& environment);
