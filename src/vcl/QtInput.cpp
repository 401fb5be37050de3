/*
 * Translates Qt's modifier and button flag sets into plain structs, testing each flag separately
 * so that combinations carry over.
 */
#include "QtInput.h"

KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers named =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift with a keypad key gives shift alone; GroupSwitchModifier survives the mask and sets
    // other.
    return {.shift = modifiers.testFlag(Qt::ShiftModifier),
            .control = modifiers.testFlag(Qt::ControlModifier),
            .alt = modifiers.testFlag(Qt::AltModifier),
            .super = modifiers.testFlag(Qt::MetaModifier),
            .other = (modifiers & ~(named | Qt::KeypadModifier)) != Qt::NoModifier};
}

ButtonsHeld ButtonsOf(Qt::MouseButtons buttons) {
    return {.left = buttons.testFlag(Qt::LeftButton),
            .middle = buttons.testFlag(Qt::MiddleButton),
            .right = buttons.testFlag(Qt::RightButton)};
}
