#pragma once
// A Wayland keyboard's keys as key symbols and held modifiers, through xkbcommon and the keymap
// the compositor sends.

#include "SaverKeys.h"

#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class WaylandKeyboard {
public:
    WaylandKeyboard();
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // The compositor's keymap, as text in `fd`; takes the descriptor.
    void SetKeymap(int fd, uint32_t size);
    void SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

    // The symbol the key (an evdev code) gives now; 0 without a keymap.
    uint32_t Keysym(uint32_t key) const;
    KeyModifiers Held() const;

private:
    bool Active(uint32_t index) const;

    xkb_context* context_;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    uint32_t shift_ = 0, control_ = 0, alt_ = 0, super_ = 0;
    uint32_t others_[2] = {0, 0}; // Mod3 and Mod5 (AltGr): held, they make a Tab not plain
};
