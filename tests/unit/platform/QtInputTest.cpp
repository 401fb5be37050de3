/*
 * Feeds Qt key events through the conversions the form relies on. ModifiersOf turns Qt's modifiers
 * into KeyModifiers, which then go two ways: with ButtonsOf into ShiftStateOf, and with the key
 * into IsPlainTabKey. Both results are checked for each case.
 */
#include "QtInput.h"

#include <gtest/gtest.h>

namespace {

// Qt's events reach the form with the shift state and the plain Tab the back ends hand on.
TEST(QtInput, QtsModifiersAndButtonsGiveTheSameShiftStateAndPlainTab) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        uint8_t flags;
        bool plainTab;
    };
    for (const Case& c : {
             // The keypad modifier tells where the key sits, not that something is held, so that
             // Tab stays plain. Qt usually reports Shift+Tab as Key_Backtab, but both forms are
             // tried. Meta and AltGr give no flag and still spoil a plain Tab, so the flags alone
             // cannot decide it.
             Case{"Tab", Qt::Key_Tab, Qt::NoModifier, Qt::NoButton, 0, true},
             Case{"keypad Tab", Qt::Key_Tab, Qt::KeypadModifier, Qt::NoButton, 0, true},
             Case{"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, Qt::NoButton,
                  TShiftState::ssShift, false},
             Case{"Shift+Tab as Tab", Qt::Key_Tab, Qt::ShiftModifier, Qt::NoButton,
                  TShiftState::ssShift, false},
             Case{"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, Qt::NoButton, TShiftState::ssCtrl,
                  false},
             Case{"Alt+Tab", Qt::Key_Tab, Qt::AltModifier, Qt::NoButton, TShiftState::ssAlt, false},
             Case{"Meta+Tab", Qt::Key_Tab, Qt::MetaModifier, Qt::NoButton, 0, false},
             Case{"AltGr+Tab", Qt::Key_Tab, Qt::GroupSwitchModifier, Qt::NoButton, 0, false},
             Case{"a", Qt::Key_A, Qt::NoModifier, Qt::NoButton, 0, false},
             Case{"left and right held", Qt::Key_unknown, Qt::NoModifier,
                  Qt::LeftButton | Qt::RightButton, TShiftState::ssLeft | TShiftState::ssRight,
                  false},
             Case{"Ctrl with middle held", Qt::Key_unknown, Qt::ControlModifier, Qt::MiddleButton,
                  TShiftState::ssCtrl | TShiftState::ssMiddle, false},
             Case{"a side button held", Qt::Key_unknown, Qt::NoModifier, Qt::BackButton, 0, false},
         }) {
        const KeyModifiers held = ModifiersOf(c.modifiers);
        // The unary plus promotes the byte to int, so a failure prints a number and not a
        // character.
        EXPECT_EQ(+ShiftStateOf(held, ButtonsOf(c.buttons)).flags, +c.flags) << c.name;
        EXPECT_EQ(IsPlainTabKey(c.key, held), c.plainTab) << c.name;
    }
}

} // namespace
