#pragma once
// Which key presses end the saver: every key but a plain Tab, which the dialog's focus handling
// would take before the form hears it; and the modifier and button state the handlers hear, the
// same from each display system and from Qt.

#include "ShiftState.h"

#include <cstdint>

// The modifiers held with a key, as the display system names them. Caps Lock and Num Lock are
// states, not modifiers held, and keypad keys carry no modifier of their own.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool super = false;
    bool other = false; // any further one (AltGr, Hyper, ...)
};

// The mouse buttons held that the shift state names; the wheel and the side buttons are not.
struct ButtonsHeld {
    bool left = false;
    bool middle = false;
    bool right = false;

    // `button` went down (or up); nothing for one the shift state does not name.
    void Set(TMouseButton button, bool down);
};

// True for the form's Tab key code (Qt's, which the main and the keypad key both give) with no
// modifier held.
bool IsPlainTabKey(int key, const KeyModifiers& held);
// The same for a key symbol the display system reports.
bool IsPlainTab(uint32_t keysym, const KeyModifiers& held);

// The shift state handed to the key handler: the modifiers.
TShiftState ShiftStateOf(const KeyModifiers& held);
// The shift state handed to the mouse handlers: the modifiers and the buttons.
TShiftState ShiftStateOf(const KeyModifiers& held, const ButtonsHeld& buttons);
