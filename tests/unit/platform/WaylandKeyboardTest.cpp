/*
 * Drives WaylandKeyboard with what a compositor would send: a keymap in a descriptor, then
 * modifier masks and key codes. Keymap compiles a real US layout with libxkbcommon and serves both
 * the descriptor and the mask of each modifier. The fixture loads it before each of its tests,
 * which then read Keysym and Held and pass the two to IsPlainTab. One test leaves the keymap out
 * altogether.
 */
#include "WaylandKeyboard.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// These are evdev codes, as wl_keyboard.key sends them. XKB keycodes are 8 higher, so Tab is 15
// here and 23 there.
constexpr uint32_t kEvdevTab = 15;
constexpr uint32_t kEvdevA = 30;

// A compositor's keymap: text in a descriptor, as wl_keyboard.keymap hands it over.
class Keymap {
public:
    // Compiling needs the system's keyboard data. Without it the keymap stays null, which Valid
    // reports.
    Keymap() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref) {
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        keymap_.reset(
            xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
    bool Valid() const { return keymap_ != nullptr; }

    // The descriptor to hand over, and the size the compositor would name (with the NUL).
    int Fd(uint32_t& size) const { return FdOf(Text(), size); }
    // Gives -1 when the descriptor cannot be made or filled. Writing leaves the file offset at the
    // end, so a reader has to map the text or seek back first.
    static int FdOf(const std::string& text, uint32_t& size) {
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        size = static_cast<uint32_t>(text.size() + 1);
        if (fd < 0 || write(fd, text.c_str(), size) != static_cast<ssize_t>(size))
            return -1;
        return fd;
    }

    uint32_t Mask(const char* modifier) const {
        // Turns an index into a bit: index 2 gives 4. The keymap has to know the name, because the
        // index for an unknown one is not a valid shift count.
        return 1u << xkb_keymap_mod_get_index(keymap_.get(), modifier);
    }

private:
    std::string Text() const {
        // The library returns a malloc'd string, so it is released with free and copied out before
        // that.
        std::unique_ptr<char, decltype(&free)> text(
            xkb_keymap_get_as_string(keymap_.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &free);
        return text ? text.get() : "";
    }

    // Declared before the keymap, so it is created first and released last.
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context_;
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap_{nullptr, &xkb_keymap_unref};
};

class WaylandKeyboardTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a keyboard
    // without its keymap.
    void SetUp() override {
        ASSERT_TRUE(keymap_.Valid()) << "no keymap from xkeyboard-config";
        uint32_t size = 0;
        const int fd = keymap_.Fd(size);
        ASSERT_GE(fd, 0);
        keyboard_.SetKeymap(fd, size);
    }

    Keymap keymap_;
    WaylandKeyboard keyboard_;
};

TEST_F(WaylandKeyboardTest, TheModifiersTheCompositorNamesAreHeld) {
    struct Case {
        const char* name;
        uint32_t depressed, latched, locked;
        bool shift, control, alt, super, other;
    };
    const uint32_t shift = keymap_.Mask(XKB_MOD_NAME_SHIFT);
    const uint32_t control = keymap_.Mask(XKB_MOD_NAME_CTRL);
    const uint32_t alt = keymap_.Mask(XKB_MOD_NAME_ALT);
    const uint32_t super = keymap_.Mask(XKB_MOD_NAME_LOGO);
    const uint32_t caps = keymap_.Mask(XKB_MOD_NAME_CAPS);
    const uint32_t numLock = keymap_.Mask(XKB_MOD_NAME_NUM);
    // AltGr has no named constant here; on this layout it acts through Mod5, which has to come out
    // as other.
    const uint32_t mod5 = keymap_.Mask("Mod5");
    for (const Case& c : {
             // A latched modifier counts as held just like a depressed one, while Caps Lock and
             // Num Lock are states and count as nothing.
             Case{"nothing", 0, 0, 0, false, false, false, false, false},
             Case{"Shift held", shift, 0, 0, true, false, false, false, false},
             Case{"Shift latched", 0, shift, 0, true, false, false, false, false},
             Case{"Control held", control, 0, 0, false, true, false, false, false},
             Case{"Alt held", alt, 0, 0, false, false, true, false, false},
             Case{"Super held", super, 0, 0, false, false, false, true, false},
             Case{"AltGr held", mod5, 0, 0, false, false, false, false, true},
             Case{"Caps Lock on", 0, 0, caps, false, false, false, false, false},
             Case{"Num Lock on", 0, 0, numLock, false, false, false, false, false},
             Case{"Control with Num Lock on", control, 0, numLock, false, true, false, false,
                  false},
         }) {
        // Each call replaces the whole state, so a case needs no reset: Control held follows Shift
        // latched and expects no Shift. The final 0 is the layout group.
        keyboard_.SetModifiers(c.depressed, c.latched, c.locked, 0);
        const KeyModifiers held = keyboard_.Held();
        EXPECT_EQ(held.shift, c.shift) << c.name;
        EXPECT_EQ(held.control, c.control) << c.name;
        EXPECT_EQ(held.alt, c.alt) << c.name;
        EXPECT_EQ(held.super, c.super) << c.name;
        EXPECT_EQ(held.other, c.other) << c.name;
    }
}

// A modifier held before the saver's surface had the keyboard arrives as the modifiers event
// alone, with no key press of its own: the Tab after it is not plain.
TEST_F(WaylandKeyboardTest, ATabAfterAModifierArrivedWithoutItsPressIsNotPlain) {
    EXPECT_TRUE(IsPlainTab(keyboard_.Keysym(kEvdevTab), keyboard_.Held()));
    keyboard_.SetModifiers(keymap_.Mask(XKB_MOD_NAME_SHIFT), 0, 0, 0);
    EXPECT_FALSE(IsPlainTab(keyboard_.Keysym(kEvdevTab), keyboard_.Held()));
    keyboard_.SetModifiers(0, 0, 0, 0);
    EXPECT_TRUE(IsPlainTab(keyboard_.Keysym(kEvdevTab), keyboard_.Held()));
    keyboard_.SetModifiers(keymap_.Mask(XKB_MOD_NAME_CTRL), 0, 0, 0);
    EXPECT_FALSE(IsPlainTab(keyboard_.Keysym(kEvdevTab), keyboard_.Held()));
}

TEST_F(WaylandKeyboardTest, KeysGiveTheirSymbolsAndABadKeymapKeepsTheOldOne) {
    EXPECT_EQ(keyboard_.Keysym(kEvdevA), static_cast<uint32_t>(XKB_KEY_a));
    uint32_t size = 0;
    // The descriptor is good and only its text fails to compile, so the refusal has to come from
    // the parsing. Tab must still resolve through the keymap from SetUp.
    const int fd = Keymap::FdOf("not a keymap", size);
    ASSERT_GE(fd, 0);
    keyboard_.SetKeymap(fd, size);
    EXPECT_EQ(keyboard_.Keysym(kEvdevTab), static_cast<uint32_t>(XKB_KEY_Tab));
}

TEST(WaylandKeyboard, WithoutAKeymapNoKeyHasASymbolAndNothingIsHeld) {
    WaylandKeyboard keyboard;
    // Every bit is set, but without a keymap no bit has a meaning, so nothing may count as held.
    keyboard.SetModifiers(~0u, 0, 0, 0);
    EXPECT_EQ(keyboard.Keysym(kEvdevTab), 0u);
    const KeyModifiers held = keyboard.Held();
    EXPECT_FALSE(held.shift || held.control || held.alt || held.super || held.other);
}

} // namespace
