/*
 * Checks the rules for keys and buttons that do not depend on a back end. IsPlainTab judges a
 * keysym together with the modifiers held, ShiftStateOf turns modifiers and buttons into
 * TShiftState flags, and ButtonsHeld follows presses and releases between events.
 */
#include "SaverKeys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

TEST(SaverKeys, OnlyATabWithNothingHeldIsPlain) {
    struct Case {
        const char* name;
        uint32_t keysym;
        KeyModifiers held;
        bool plain;
    };
    const KeyModifiers none;
    // Each of these sets a single field, so a refused Tab can be put down to that one modifier.
    KeyModifiers shift, control, alt, super, altGr;
    shift.shift = true;
    control.control = true;
    alt.alt = true;
    super.super = true;
    altGr.other = true;
    // Shift+Tab may arrive as Tab or as ISO_Left_Tab, and neither is plain. Shift alone and a
    // keysym of 0 are not Tabs at all.
    for (const Case& c : {
             Case{"Tab", XKB_KEY_Tab, none, true},
             Case{"keypad Tab", XKB_KEY_KP_Tab, none, true},
             Case{"Shift+Tab", XKB_KEY_Tab, shift, false},
             Case{"Shift+Tab as the shifted symbol", XKB_KEY_ISO_Left_Tab, shift, false},
             Case{"Ctrl+Tab", XKB_KEY_Tab, control, false},
             Case{"Alt+Tab", XKB_KEY_Tab, alt, false},
             Case{"Super+Tab", XKB_KEY_Tab, super, false},
             Case{"AltGr+Tab", XKB_KEY_Tab, altGr, false},
             Case{"a", XKB_KEY_a, none, false},
             Case{"Escape", XKB_KEY_Escape, none, false},
             Case{"Shift alone", XKB_KEY_Shift_L, shift, false},
             Case{"a key without a symbol", 0, none, false},
         })
        EXPECT_EQ(IsPlainTab(c.keysym, c.held), c.plain) << c.name;
}

TEST(SaverKeys, TheShiftStateNamesShiftControlAndAlt) {
    KeyModifiers held;
    EXPECT_TRUE(ShiftStateOf(held).Empty());
    held.shift = held.control = held.alt = true;
    held.super = held.other = true; // no flag of their own
    const TShiftState s = ShiftStateOf(held);
    // The whole value is compared, so a stray bit from super or other would fail here.
    EXPECT_EQ(s.flags, TShiftState::ssShift | TShiftState::ssCtrl | TShiftState::ssAlt);
}

// Each button held to its own flag, beside the modifiers' flags, as every back end hands it on.
TEST(SaverKeys, TheMouseShiftStateNamesEachButtonHeld) {
    KeyModifiers shift;
    shift.shift = true;
    struct Case {
        const char* name;
        KeyModifiers held;
        ButtonsHeld buttons;
        uint8_t flags;
    };
    // Buttons a case does not name stay false, so the flags expected are the complete set.
    for (const Case& c : {
             Case{"nothing", {}, {}, 0},
             Case{"left", {}, {.left = true}, TShiftState::ssLeft},
             Case{"middle", {}, {.middle = true}, TShiftState::ssMiddle},
             Case{"right", {}, {.right = true}, TShiftState::ssRight},
             Case{"all three",
                  {},
                  {.left = true, .middle = true, .right = true},
                  TShiftState::ssLeft | TShiftState::ssMiddle | TShiftState::ssRight},
             Case{"Shift and right",
                  shift,
                  {.right = true},
                  TShiftState::ssShift | TShiftState::ssRight},
         })
        EXPECT_EQ(+ShiftStateOf(c.held, c.buttons).flags, +c.flags) << c.name;
}

// A button is held from its press to its release; the wheel and side buttons are never held.
TEST(SaverKeys, AButtonIsHeldUntilItIsReleased) {
    ButtonsHeld buttons;
    buttons.Set(TMouseButton::mbLeft, true);
    buttons.Set(TMouseButton::mbRight, true);
    // Pressing mbExtra must leave no trace: the state below holds left and right only.
    buttons.Set(TMouseButton::mbExtra, true);
    EXPECT_EQ(+ShiftStateOf({}, buttons).flags, TShiftState::ssLeft | TShiftState::ssRight);
    // Releasing left clears its own flag alone; right stays held through the press of middle.
    buttons.Set(TMouseButton::mbLeft, false);
    buttons.Set(TMouseButton::mbMiddle, true);
    EXPECT_EQ(+ShiftStateOf({}, buttons).flags, TShiftState::ssMiddle | TShiftState::ssRight);
    // This release has no recorded press to undo. Once middle and right are up as well, nothing
    // may be left over.
    buttons.Set(TMouseButton::mbExtra, false);
    buttons.Set(TMouseButton::mbMiddle, false);
    buttons.Set(TMouseButton::mbRight, false);
    EXPECT_TRUE(ShiftStateOf({}, buttons).Empty());
}

} // namespace
