#pragma once
// The few direct calls to the X server that Qt has no API for, shared by the saver's surface,
// its server-side pictures and the host-window support.

#include <QSize>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// The application's X connection; null when it does not run on an X server.
xcb_connection_t* X11Connection();

// Adds `mask` to the events this client hears from `window`.
void AddEventMask(uint32_t window, uint32_t mask);

// The window's size in device pixels; none when there is no such window.
std::optional<QSize> WindowDeviceSize(uint32_t window);
