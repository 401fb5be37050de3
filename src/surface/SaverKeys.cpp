#include "SaverKeys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

bool IsPlainTab(uint32_t keysym, const KeyModifiers& held) {
    const bool tab = keysym == XKB_KEY_Tab || keysym == XKB_KEY_KP_Tab;
    return tab && !held.shift && !held.control && !held.alt && !held.super && !held.other;
}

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
