#pragma once
// Which display system the program runs on: a Wayland session when WAYLAND_DISPLAY names a
// compositor that answers (even when DISPLAY names its X server for older programs), else the
// X server DISPLAY names. A Qt platform the user chose (QT_QPA_PLATFORM, -platform) is Qt's
// own; the saver still presents on Wayland in a Wayland session.
//
// An X client cannot hold a Wayland compositor's keyboard: a saver that covers the screen on
// the compositor's X server (Xwayland), where the session does not name the compositor, looks for
// it and presents there, or does not start.

#include <functional>
#include <string>

struct SessionEnvironment {
    std::string qtPlatform;     // the user's choice for Qt, ";"-separated; empty when none
    std::string display;        // the X display to use (-display, else DISPLAY)
    std::string waylandDisplay; // WAYLAND_DISPLAY
    // Connect and tell whether anyone answers; asked only when the answer matters.
    std::function<bool()> xAnswers;
    std::function<bool()> waylandAnswers; // the named compositor, or libwayland's default one

    // The saver is to cover the screen itself (not inside a host's window, not the dialog).
    bool coversScreen = false;
    std::string sessionType;           // XDG_SESSION_TYPE
    std::function<bool()> xIsXwayland; // asked of the X server that answers
    // The socket name of a compositor of the user's that answers; empty when none does.
    std::function<std::string()> findCompositor;
};

struct SessionChoice {
    bool canRun = false;
    bool wayland = false;   // the saver presents as a Wayland client
    std::string qtPlatform; // what to set for Qt; empty to leave it as it is
    std::string problem;    // why it cannot connect, for the one line it prints
    // A compositor found without WAYLAND_DISPLAY, for the program to name as that; else empty.
    std::string waylandDisplay;
    // Why it will not cover the display it found (in place of `problem`); empty when it can.
    std::string refusal;
};

// The value of XDG_SESSION_TYPE in a Wayland session.
inline constexpr char kWaylandSessionType[] = "wayland";

SessionChoice ChooseSession(const SessionEnvironment& environment);
