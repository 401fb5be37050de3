#pragma once
// A saver host such as xscreensaver runs its savers inside a window of its own and names it
// in XSCREENSAVER_WINDOW.

#include <QtGlobal>

#include <optional>

// The host's window, when one is named and this program talks to an X server.
std::optional<quintptr> SaverHostWindow();
