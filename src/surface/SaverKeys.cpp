/*
 * Turns held modifiers and mouse buttons into shift state flags, and recognises a Tab pressed
 * alone. Key symbols are first translated to Qt's codes, so both Tab tests follow one rule.
 */
#include "SaverKeys.h"

#include "KeysymKey.h"

#include <Qt>

void ButtonsHeld::Set(TMouseButton button, bool down) {
    switch (button) {
    case TMouseButton::mbLeft:
        left = down;
        break;
    case TMouseButton::mbMiddle:
        middle = down;
        break;
    case TMouseButton::mbRight:
        right = down;
        break;
    case TMouseButton::mbExtra:
        break;
    }
}

bool IsPlainTabKey(int key, const KeyModifiers& held) {
    return key == Qt::Key_Tab && !held.shift && !held.control && !held.alt && !held.super &&
           !held.other;
}

bool IsPlainTab(uint32_t keysym, const KeyModifiers& held) {
    // XKB_KEY_ISO_Left_Tab translates to Key_Backtab, so it is not a plain Tab even when
    // held.shift is false.
    return IsPlainTabKey(QtKeyOfKeysym(keysym), held);
}

// The super and other modifiers set no flag here, though they do stop a Tab from being plain.
TShiftState ShiftStateOf(const KeyModifiers& held) {
    TShiftState s;
    if (held.shift)
        s.flags |= TShiftState::ssShift;
    if (held.alt)
        s.flags |= TShiftState::ssAlt;
    if (held.control)
        s.flags |= TShiftState::ssCtrl;
    return s;
}

TShiftState ShiftStateOf(const KeyModifiers& held, const ButtonsHeld& buttons) {
    TShiftState s = ShiftStateOf(held);
    if (buttons.left)
        s.flags |= TShiftState::ssLeft;
    if (buttons.right)
        s.flags |= TShiftState::ssRight;
    if (buttons.middle)
        s.flags |= TShiftState::ssMiddle;
    return s;
}
