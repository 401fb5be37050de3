#pragma once
// Which key presses end the saver when the display system, not Qt, delivers them: every key but
// a plain Tab, which the dialog's focus handling would take before the form hears it.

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

// True for Tab (main or keypad key) with no modifier held.
bool IsPlainTab(uint32_t keysym, const KeyModifiers& held);

// The modifier part of the shift state handed to the key handler.
TShiftState ShiftStateOf(const KeyModifiers& held);
