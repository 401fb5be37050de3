#pragma once
// Key presses anywhere on the X server, heard through XInput 2's raw events: they reach a
// client even while another client holds the keyboard (another saver, a screen locker, a menu),
// so that the first key ends the saver whoever has the keyboard.

#include <cstdint>

struct xcb_connection_t;

class X11RawKeys {
public:
    // Asks for the raw key presses of every keyboard on `c`'s screen; false when the server
    // does not give them during another client's grab (XInput before 2.1).
    bool Listen(xcb_connection_t* c);

    // The key's code when `event` (an xcb event) is a raw key press; 0 for any other event.
    uint8_t KeyOf(const void* event) const;

private:
    uint8_t opcode_ = 0; // the extension's, once listening
};
