#pragma once
// The display system, chosen once before Qt starts (the rule is in SessionChoice.h).

#include <string>

struct wl_display;
struct xcb_connection_t;

// Sets up Qt's platform for the session. False when there is no display to connect to; the
// reason has then been printed as one line.
bool ChooseDisplaySession(int argc, char** argv);

// True when the saver presents as a Wayland client.
bool WaylandSession();

// The X display chosen for Qt's X platform, when the program chose that platform itself (the
// user named none); empty otherwise.
const std::string& XDisplayForQt();

// The connection that found the compositor, handed over once (null after that, or without one).
wl_display* TakeWaylandConnection();
// The connection that found the X server the program chose Qt's X platform for, handed over
// once (null after that, or without one).
xcb_connection_t* TakeXConnection();
// Closes those connections not handed over: once it is known that no saver of ours draws on
// them, so that none stays open unused.
void CloseDisplayProbes();
// The Wayland connection, still held; null once handed over, or without one.
wl_display* HeldWaylandConnection();

// True when the program chose Qt's platform itself (the user named none).
bool ProgramChoseQtPlatform();
