#include "X11DisplayLock.h"

#include "X11Atom.h"
#include "X11Reply.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>

const char kX11LockSelection[] = "_VANTUSAV_SAVER";

namespace {

// The owner's window only names the owner: never mapped, never drawn.
constexpr int16_t kOwnerPlace = -1;
constexpr uint16_t kOwnerSize = 1;

} // namespace

X11DisplayLock::X11DisplayLock(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return;
    }
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner,
                      xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, kOwnerPlace,
                      kOwnerPlace, kOwnerSize, kOwnerSize, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = AtomOf(c, AskAtom(c, kX11LockSelection));
    if (selection == XCB_ATOM_NONE) {
        xcb_disconnect(c);
        return;
    }
    // The grab holds every other client for one round trip: the look and the take are one step.
    xcb_grab_server(c);
    const X11Reply<xcb_get_selection_owner_reply_t> holder(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &free);
    const bool vacant = holder && holder->owner == XCB_NONE;
    if (vacant)
        xcb_set_selection_owner(c, owner, selection, XCB_CURRENT_TIME);
    xcb_ungrab_server(c);
    xcb_flush(c);
    if (!vacant || xcb_connection_has_error(c) != 0) {
        outcome_ = vacant || !holder ? Outcome::NoAnswer : Outcome::HeldElsewhere;
        xcb_disconnect(c);
        return;
    }
    c_ = c;
    outcome_ = Outcome::Taken;
}

X11DisplayLock::~X11DisplayLock() {
    Release();
}

void X11DisplayLock::Release() {
    // The server frees the window and with it the selection.
    if (c_)
        xcb_disconnect(c_);
    c_ = nullptr;
}
