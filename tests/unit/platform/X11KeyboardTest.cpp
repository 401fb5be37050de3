/*
 * Checks how X11Keyboard reads key symbols and held modifiers from the server's keyboard mapping.
 * Mapping builds one with a fixed set of keys and a chosen key for each modifier row, Use installs
 * it, and Held then translates an event's state bits through those rows. The tests move keys
 * between rows, cut the symbol table short and take the mapping away, to show that no meaning is
 * fixed beforehand or left from an earlier mapping.
 */
#include "X11Keyboard.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

// Event state bits, in the X protocol's order.
constexpr uint16_t kShift = 1 << 0, kLock = 1 << 1, kControl = 1 << 2, kMod1 = 1 << 3,
                   kMod2 = 1 << 4, kMod3 = 1 << 5, kMod4 = 1 << 6, kMod5 = 1 << 7;

// X keycodes start at 8, so the symbol table's first entry belongs to that key.
constexpr uint8_t kMinKeycode = 8;
constexpr uint8_t kTab = 23, kShiftL = 50, kCapsLock = 66, kControlL = 37, kAltL = 64,
                  kNumLock = 77, kSuperL = 133, kAltGr = 108, kA = 38;
constexpr int kPerKeycode = 2;
// The rows run in the order of the state bits: Shift, Lock, Control, then Mod1 to Mod5.
constexpr int kModifierRows = 8;

// A keyboard with two symbols a key, and `rows` naming one key (or none) for each modifier.
X11KeyMapping Mapping(const uint8_t (&rows)[kModifierRows]) {
    X11KeyMapping m;
    m.minKeycode = kMinKeycode;
    m.keysymsPerKeycode = kPerKeycode;
    // 248 keycodes with two symbols each make 496 entries, where 0 means no symbol.
    m.keysyms.assign(static_cast<size_t>(256 - kMinKeycode) * kPerKeycode, 0);
    const auto put = [&](uint8_t key, uint32_t first, uint32_t second) {
        // Tab lands at (23 - 8) * 2 = 30, with its shifted symbol at 31.
        m.keysyms[static_cast<size_t>(key - kMinKeycode) * kPerKeycode] = first;
        m.keysyms[static_cast<size_t>(key - kMinKeycode) * kPerKeycode + 1] = second;
    };
    put(kTab, XKB_KEY_Tab, XKB_KEY_ISO_Left_Tab);
    put(kShiftL, XKB_KEY_Shift_L, 0);
    put(kCapsLock, XKB_KEY_Caps_Lock, 0);
    put(kControlL, XKB_KEY_Control_L, 0);
    put(kAltL, XKB_KEY_Alt_L, XKB_KEY_Meta_L);
    put(kNumLock, XKB_KEY_Num_Lock, 0);
    put(kSuperL, XKB_KEY_Super_L, 0);
    put(kAltGr, XKB_KEY_ISO_Level3_Shift, 0);
    put(kA, XKB_KEY_a, XKB_KEY_A);
    // With one key for each modifier the rows can be copied as they stand; a 0 marks a modifier
    // without a key.
    m.keycodesPerModifier = 1;
    m.modifierKeycodes.assign(std::begin(rows), std::end(rows));
    return m;
}

struct HeldCase {
    const char* name;
    uint16_t state;
    bool shift, control, alt, super, other;
};

// All five fields are compared, so a bit that wrongly counts for a second modifier fails too.
void ExpectHeld(const X11Keyboard& keyboard, const HeldCase& c) {
    const KeyModifiers held = keyboard.Held(c.state);
    EXPECT_EQ(held.shift, c.shift) << c.name;
    EXPECT_EQ(held.control, c.control) << c.name;
    EXPECT_EQ(held.alt, c.alt) << c.name;
    EXPECT_EQ(held.super, c.super) << c.name;
    EXPECT_EQ(held.other, c.other) << c.name;
}

TEST(X11Keyboard, TheUsualMappingNamesEachModifierByItsKey) {
    X11Keyboard keyboard;
    keyboard.Use(Mapping({kShiftL, kCapsLock, kControlL, kAltL, kNumLock, 0, kSuperL, kAltGr}));
    for (const HeldCase& c : {
             // Mod3 has no key in this mapping but still counts as other, so an unexplained
             // modifier is not lost. The two locks count as nothing, even together with Shift.
             HeldCase{"nothing", 0, false, false, false, false, false},
             HeldCase{"Shift", kShift, true, false, false, false, false},
             HeldCase{"Control", kControl, false, true, false, false, false},
             HeldCase{"Alt on Mod1", kMod1, false, false, true, false, false},
             HeldCase{"Super on Mod4", kMod4, false, false, false, true, false},
             HeldCase{"AltGr on Mod5", kMod5, false, false, false, false, true},
             HeldCase{"Mod3, no key of its own", kMod3, false, false, false, false, true},
             HeldCase{"Caps Lock is a state", kLock, false, false, false, false, false},
             HeldCase{"Num Lock is a state", kMod2, false, false, false, false, false},
             HeldCase{"Shift with both locks", kShift | kLock | kMod2, true, false, false, false,
                      false},
         })
        ExpectHeld(keyboard, c);
}

// Which bit means what is the server's mapping, not a fixed rule.
TEST(X11Keyboard, AMappingMovedAboutIsFollowed) {
    X11Keyboard keyboard;
    // Super now sits in row 3 and so answers to Mod1, Num Lock in row 5 to Mod3, and Alt in row 6
    // to Mod4.
    keyboard.Use(Mapping({kShiftL, kCapsLock, kControlL, kSuperL, 0, kNumLock, kAltL, 0}));
    for (const HeldCase& c : {
             HeldCase{"Alt on Mod4", kMod4, false, false, true, false, false},
             HeldCase{"Super on Mod1", kMod1, false, false, false, true, false},
             HeldCase{"Num Lock on Mod3", kMod3, false, false, false, false, false},
             HeldCase{"Mod2 now names no lock", kMod2, false, false, false, false, true},
         })
        ExpectHeld(keyboard, c);

    // A later mapping replaces the earlier one whole.
    keyboard.Use(Mapping({kShiftL, kCapsLock, kControlL, kAltL, kNumLock, 0, kSuperL, kAltGr}));
    // Just before this call Mod1 meant Super and Mod4 meant Alt, so a leftover from either would
    // show.
    ExpectHeld(keyboard, {"Alt back on Mod1", kMod1, false, false, true, false, false});
    ExpectHeld(keyboard, {"Mod4 is Super again", kMod4, false, false, false, true, false});
}

TEST(X11Keyboard, ATabIsPlainOnlyWithNoModifierHeld) {
    X11Keyboard keyboard;
    keyboard.Use(Mapping({kShiftL, kCapsLock, kControlL, kAltL, kNumLock, 0, kSuperL, kAltGr}));
    // Without the right symbol the cases that expect false would pass for the wrong reason, so the
    // test stops here.
    ASSERT_EQ(keyboard.Keysym(kTab), static_cast<uint32_t>(XKB_KEY_Tab));
    struct Case {
        const char* name;
        uint16_t state;
        bool plain;
    };
    for (const Case& c : {
             // Keysym is not given the state and yields Tab in every case, so it is Held that
             // tells them apart.
             Case{"alone", 0, true},
             Case{"with Num Lock on", kMod2, true},
             Case{"with Caps Lock on", kLock, true},
             Case{"with Shift", kShift, false},
             Case{"with Control", kControl, false},
             Case{"with Alt", kMod1, false},
             Case{"with Super", kMod4, false},
             Case{"with AltGr", kMod5, false},
         })
        EXPECT_EQ(IsPlainTab(keyboard.Keysym(kTab), keyboard.Held(c.state)), c.plain) << c.name;
}

TEST(X11Keyboard, KeysOutsideTheMappingHaveNoSymbol) {
    X11Keyboard keyboard;
    EXPECT_EQ(keyboard.Keysym(kTab), 0u) << "before any mapping";
    keyboard.Use(Mapping({kShiftL, kCapsLock, kControlL, kAltL, kNumLock, 0, kSuperL, kAltGr}));
    EXPECT_EQ(keyboard.Keysym(kA), static_cast<uint32_t>(XKB_KEY_a));
    // Keycode 7 would index before the start of the table.
    EXPECT_EQ(keyboard.Keysym(kMinKeycode - 1), 0u);
    X11KeyMapping shortMapping =
        Mapping({kShiftL, kCapsLock, kControlL, kAltL, kNumLock, 0, kSuperL, kAltGr});
    // Leaves (23 - 8) * 2 = 30 entries, numbered 0 to 29, so Tab's first symbol at 30 is just past
    // the end.
    shortMapping.keysyms.resize(static_cast<size_t>(kTab - kMinKeycode) * kPerKeycode);
    keyboard.Use(shortMapping);
    EXPECT_EQ(keyboard.Keysym(kTab), 0u) << "past the end of a short reply";
    // An empty mapping replaces the old one, so no earlier symbol may survive it.
    keyboard.Use({});
    EXPECT_EQ(keyboard.Keysym(kA), 0u) << "after a failed read";
    // A bit that cannot be named counts as other, which keeps a Tab pressed with it from passing
    // as plain.
    ExpectHeld(keyboard, {"Mod1 without a mapping", kMod1, false, false, false, false, true});
}

} // namespace
