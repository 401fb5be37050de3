#pragma once
// What the saver's window over the X screen is made of, without Qt (the start puts it up before
// Qt is loaded): how a window's pixels are stored, a pointer that shows nothing, the events the
// window and the root window are heard for, and the grabs of keyboard and pointer.

#include "PixelFormat.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

// Keys, clicks and movements on the window end the saver; exposures redraw it, and a change of
// its visibility tells that another window came over it.
inline constexpr uint32_t kOverScreenEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_KEY_PRESS |
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_POINTER_MOTION;
// Other top-level windows mapping or restacking (seen even where a compositor hides visibility
// changes), and the root's own changes of size (RandR).
inline constexpr uint32_t kRootEvents =
    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// The connection's first screen.
const xcb_screen_t* FirstScreen(xcb_connection_t* c);

// The pixels of a drawable of `visual` and `depth`, when pictures can be packed for them: a
// true-colour visual in a usable format; none otherwise.
std::optional<PixelFormat> DrawablePixelFormat(xcb_connection_t* c, uint32_t visual, uint8_t depth);

// A cursor without a single visible pixel, made on `drawable`'s screen; the caller frees it.
uint32_t InvisibleCursor(xcb_connection_t* c, uint32_t drawable);

// The grabs of keyboard and pointer for `window` (which must be viewable), asked for; their
// answers are read later, so that nothing waits for the server in between.
struct X11GrabRequest {
    xcb_grab_keyboard_cookie_t keyboard;
    xcb_grab_pointer_cookie_t pointer;
};
X11GrabRequest RequestGrabs(xcb_connection_t* c, uint32_t window, uint32_t cursor);

struct X11Grabs {
    bool keyboard = false;
    bool pointer = false;
};
X11Grabs ReadGrabs(xcb_connection_t* c, const X11GrabRequest& request);
