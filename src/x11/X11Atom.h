#pragma once
// Atoms by name: asked for first and read later, so that several go in one round trip.

#include "X11Reply.h"

#include <xcb/xcb.h>

#include <cstring>

inline xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, const char* name) {
    return xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

// XCB_ATOM_NONE when the server did not answer.
inline xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}
