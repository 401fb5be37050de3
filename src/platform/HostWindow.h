#pragma once
// A saver host such as xscreensaver runs its savers inside a window of its own and names it
// in XSCREENSAVER_WINDOW.

#include <QtGlobal>

#include <functional>
#include <optional>

// The host's window, when one is named and exists on the X server this program talks to.
std::optional<quintptr> SaverHostWindow();

class QSize;
class QWidget;

// Puts the native window of top-level `window` inside the host window, at its top-left corner.
void ReparentInto(QWidget* window, quintptr host);
// The host window's size in logical pixels.
QSize HostWindowSize(QWidget* window, quintptr host);

// Keeps `child` as large as the host window when the host is resized, and runs `gone` when
// the host window is destroyed.
void FollowHostWindow(QWidget* child, quintptr host, std::function<void()> gone);
