#pragma once
// A saver host such as xscreensaver runs its savers inside a window of its own and names it
// in XSCREENSAVER_WINDOW.

#include <QtGlobal>

#include <optional>

// The host's window, when one is named and this program talks to an X server.
std::optional<quintptr> SaverHostWindow();
// True when a host's window is named and the session is X's: asked before any connection is
// made, so it says nothing of whether the window still exists.
bool SaverHostWindowNamed();
