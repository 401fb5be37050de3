#pragma once
// One seat of a Wayland compositor as the saver hears it: its pointer and its keyboard, each
// got while the seat has one and released with it, and what the saver keeps of each. Input on
// any seat ends the saver, so every seat is heard.

#include "SaverKeys.h"
#include "WaylandKeyboard.h"

#include <cstdint>

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
class WaylandBound;

struct WaylandSeat {
    // Binds the global `name` of `version`; released, with its pointer and keyboard, when
    // destroyed.
    WaylandSeat(WaylandBound& client, uint32_t name, uint32_t version);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    // What the seat has now.
    void Capabilities(uint32_t capabilities);

    WaylandBound& client;
    const uint32_t name;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    WaylandKeyboard keys; // this keyboard's own keymap and modifiers

    wl_surface* pointerOn = nullptr; // the saver's surface the pointer is on; null elsewhere
    double pointerX = 0;             // on that surface
    double pointerY = 0;
    ButtonsHeld buttonsHeld;
    bool pointerEnteredBefore = false;

    wl_surface* keyboardOn = nullptr;    // the saver's surface the keyboard is on; null elsewhere
    wl_surface* keyboardWasOn = nullptr; // the last of the saver's surfaces it was on
    bool keyboardCame = false;           // it was on one of them once
};
