/*
 * Judges from recorded states whether the saver has lost the keyboard or the top.
 */
#include "InputHold.h"

#include <algorithm>

bool InputHoldLost(std::span<const KeyboardHold> keyboards, const TopHold& top) {
    // One keyboard gone is enough, even if another is still here.
    const bool keyboardLeft =
        std::ranges::any_of(keyboards, [](const KeyboardHold& k) { return k.came && !k.here; });
    return keyboardLeft || (top.tracked && top.had && !top.has);
}

bool KeyboardNeverCame(std::span<const KeyboardHold> keyboards) {
    // Without this test an empty span would give true.
    return !keyboards.empty() &&
           std::ranges::none_of(keyboards, [](const KeyboardHold& k) { return k.came; });
}
