#pragma once
// A saver host such as xscreensaver runs its savers inside a window of its own and names it
// in XSCREENSAVER_WINDOW.

#include <cstdint>
#include <optional>

// The window named, whether or not it exists.
std::optional<uint32_t> NamedSaverHostWindow();
// True when a host's window is named and the session is X's (not `wayland`): asked before any
// connection is made, so it says nothing of whether the window still exists.
bool SaverHostWindowNamed(bool wayland);
