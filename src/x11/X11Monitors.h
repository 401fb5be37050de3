#pragma once
// The monitors RandR knows on an X screen, where each lies in the root window.

#include <QRect>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// In the root window's pixels; none where the server has no RandR 1.5 or knows no monitor.
std::vector<QRect> X11Monitors(xcb_connection_t* c, uint32_t root);

// The response type of RandR's screen-change event on `c`; 0 without RandR.
uint8_t X11ScreenChangeEvent(xcb_connection_t* c);

// Asks for RandR's screen-change events on `root`. Only on a connection of the program's own:
// on Qt's it would replace what Qt asked for, which includes them.
void X11ListenForScreenChanges(xcb_connection_t* c, uint32_t root);
