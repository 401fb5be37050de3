#pragma once
// The X server's keyboard as the saver needs it: the symbol on each key, and which modifier
// bits mean Alt, Super and Num Lock on this server.

#include "SaverKeys.h"

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// The server's key and modifier mappings as its replies carry them.
struct X11KeyMapping {
    uint8_t minKeycode = 0;
    int keysymsPerKeycode = 0;
    std::vector<uint32_t> keysyms; // keysymsPerKeycode for each key from minKeycode on
    int keycodesPerModifier = 0;
    // keycodesPerModifier for each of Shift, Lock, Control, Mod1 .. Mod5; 0 for none.
    std::vector<uint8_t> modifierKeycodes;
};

class X11Keyboard {
public:
    // Reads the key and modifier mappings (again after the server announced a change).
    void Load(xcb_connection_t* c);
    // Takes mappings read elsewhere.
    void Use(X11KeyMapping mapping);

    // The symbol on the key's first level; 0 for a key without one.
    uint32_t Keysym(uint8_t keycode) const;
    // The modifiers held in an event's state.
    KeyModifiers Held(uint16_t state) const;

private:
    uint16_t MaskHolding(const std::vector<uint8_t>& keycodes, int perModifier,
                         std::initializer_list<uint32_t> keysyms) const;
    bool KeyHas(uint8_t keycode, uint32_t keysym) const;

    uint8_t minKeycode_ = 0;
    int perKeycode_ = 0;
    std::vector<uint32_t> keysyms_;
    uint16_t altMask_ = 0;
    uint16_t superMask_ = 0;
    uint16_t numLockMask_ = 0;
};
