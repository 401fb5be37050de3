/*
 * Turns the compositor's raw events for one seat into calls on the client's event receiver, with
 * the seat itself as the first argument. libwayland calls plain functions from the listener tables
 * and hands each the WaylandSeat given when the listener was added. The capabilities event drives
 * the rest: it gets or releases the pointer and the keyboard, and their listeners start with them.
 * Some events end here as state in the seat: the pointer's leave, the keymap and the modifiers.
 */
#include "WaylandSeat.h"

#include "WaylandBound.h"
#include "WaylandGlobals.h"

#include <wayland-client.h>

#include <unistd.h>

namespace {

WaylandSeat& SeatOf(void* data) {
    return *static_cast<WaylandSeat*>(data);
}

void SeatCapabilities(void* data, wl_seat*, uint32_t capabilities) {
    SeatOf(data).Capabilities(capabilities);
}

void SeatNamed(void*, wl_seat*, const char*) {}

// libwayland aborts the program when an event arrives whose entry is null, so events of no
// interest get empty handlers, here and in the tables below.
const wl_seat_listener kSeat{
    .capabilities = SeatCapabilities,
    .name = SeatNamed,
};

void PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) {
    // The surface and position travel in the call; nothing is stored in the seat here, unlike on
    // motion.
    WaylandSeat& seat = SeatOf(data);
    seat.client.Events().PointerEntered(seat, serial, surface, wl_fixed_to_double(x),
                                        wl_fixed_to_double(y));
}

void PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    SeatOf(data).pointerOn = nullptr;
}

void PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& seat = SeatOf(data);
    // Stored before the call, since PointerMoved is given only the seat and has to find the
    // position there.
    seat.pointerX = wl_fixed_to_double(x);
    seat.pointerY = wl_fixed_to_double(y);
    seat.client.Events().PointerMoved(seat);
}

void PointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    WaylandSeat& seat = SeatOf(data);
    seat.client.Events().PointerButton(seat, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

// Axis and distance are dropped: a scroll in either direction is the same input.
void PointerAxis(void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {
    WaylandSeat& seat = SeatOf(data);
    seat.client.Events().PointerWheel(seat);
}

void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void PointerAxisSteps(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener kPointer{
    .enter = PointerEnter,
    .leave = PointerLeave,
    .motion = PointerMotion,
    .button = PointerButton,
    .axis = PointerAxis,
    .frame = PointerFrame,
    .axis_source = PointerAxisSource,
    .axis_stop = PointerAxisStop,
    .axis_discrete = PointerAxisSteps,
    .axis_value120 = PointerAxisSteps,
};

void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
        SeatOf(data).keys.SetKeymap(fd, size);
    else
        close(fd);
}

// The keys held on entry are no presses.
void KeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) {
    // The array's size is in bytes, so two held keys give 8; only whether there are any is passed
    // on.
    WaylandSeat& seat = SeatOf(data);
    seat.client.Events().KeyboardEntered(seat, surface, keys->size > 0);
}

void KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    WaylandSeat& seat = SeatOf(data);
    seat.client.Events().KeyboardLeft(seat);
}

void KeyboardKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    WaylandSeat& seat = SeatOf(data);
    seat.client.Events().Key(seat, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
               uint32_t locked, uint32_t group) {
    SeatOf(data).keys.SetModifiers(depressed, latched, locked, group);
}

void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {} // a held key ends the saver once

const wl_keyboard_listener kKeyboard{
    .keymap = Keymap,
    .enter = KeyboardEnter,
    .leave = KeyboardLeave,
    .key = KeyboardKey,
    .modifiers = Modifiers,
    .repeat_info = RepeatInfo,
};

} // namespace

WaylandSeat::WaylandSeat(WaylandBound& client, uint32_t name, uint32_t version)
    : client(client), name(name) {
    // Binding above the version the compositor offers is a protocol error, and one above
    // kSeatVersion could bring events that the tables here have no entry for: hence the lower of
    // the two.
    seat = static_cast<wl_seat*>(wl_registry_bind(client.registry, name, &wl_seat_interface,
                                                  std::min(version, kSeatVersion)));
    // Added before any further dispatch, so the first capabilities event is not missed. The
    // listeners keep `this`, so the seat must stay at its address.
    wl_seat_add_listener(seat, &kSeat, this);
}

WaylandSeat::~WaylandSeat() {
    Release(pointer);
    Release(keyboard);
    Release(seat);
}

// The event carries the whole present set, not a change, so it is compared with what is held and a
// repeat does nothing. With a pointer held, going from 1 (pointer) to 3 (pointer and keyboard)
// only gets the keyboard; 2 after that only releases the pointer.
void WaylandSeat::Capabilities(uint32_t capabilities) {
    const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (hasPointer && !pointer) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &kPointer, this);
    } else if (!hasPointer && pointer) {
        Release(pointer);
        // A released pointer sends no leave, so its place is cleared by hand.
        pointerOn = nullptr;
    }
    if (hasKeyboard && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &kKeyboard, this);
    } else if (!hasKeyboard && keyboard) {
        Release(keyboard);
        keyboardOn = nullptr;
        keyboardCame = false; // gone with it: it types into nothing
    }
}
