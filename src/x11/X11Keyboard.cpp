/*
 * Turns the keycode and state of an X key event into a keysym and a set of held modifiers. Load
 * fetches the server's two tables and passes them to Use, which keeps the keysyms and works out
 * which of the Mod1 to Mod5 bits mean Alt, Super and Num Lock. Keysym and Held then answer from
 * those fields without asking the server, so a changed mapping counts only after another Load.
 */
#include "X11Keyboard.h"

#include "X11Reply.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr int kModifierRows = 8; // Shift, Lock, Control, Mod1 .. Mod5
constexpr int kFirstModRow = 3;
constexpr uint16_t kModBits =
    XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

} // namespace

void X11Keyboard::Load(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    // Both requests go out before either reply is awaited, so the two tables cost one round trip.
    const auto keysCookie = xcb_get_keyboard_mapping(c, setup->min_keycode, count);
    const auto modsCookie = xcb_get_modifier_mapping(c);
    const X11Reply<xcb_get_keyboard_mapping_reply_t> keys(
        xcb_get_keyboard_mapping_reply(c, keysCookie, nullptr), &free);
    const X11Reply<xcb_get_modifier_mapping_reply_t> mods(
        xcb_get_modifier_mapping_reply(c, modsCookie, nullptr), &free);
    if (!keys || !mods) {
        Use({}); // no keys known: every key ends the saver, as any key but Tab does
        return;
    }
    X11KeyMapping mapping;
    mapping.minKeycode = setup->min_keycode;
    mapping.keysymsPerKeycode = keys->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keys.get());
    mapping.keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(keys.get()));
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods.get());
    mapping.modifierKeycodes.assign(codes,
                                    codes + xcb_get_modifier_mapping_keycodes_length(mods.get()));
    mapping.keycodesPerModifier = mods->keycodes_per_modifier;
    Use(std::move(mapping));
}

void X11Keyboard::Use(X11KeyMapping mapping) {
    minKeycode_ = mapping.minKeycode;
    perKeycode_ = mapping.keysymsPerKeycode;
    // Must come before the masks: MaskHolding looks keys up through KeyHas, which reads these
    // fields.
    keysyms_ = std::move(mapping.keysyms);
    const std::vector<uint8_t>& modifierKeys = mapping.modifierKeycodes;
    const int perModifier = mapping.keycodesPerModifier;
    altMask_ = MaskHolding(modifierKeys, perModifier,
                           {XKB_KEY_Alt_L, XKB_KEY_Alt_R, XKB_KEY_Meta_L, XKB_KEY_Meta_R});
    superMask_ = MaskHolding(modifierKeys, perModifier,
                             {XKB_KEY_Super_L, XKB_KEY_Super_R, XKB_KEY_Hyper_L, XKB_KEY_Hyper_R});
    numLockMask_ = MaskHolding(modifierKeys, perModifier, {XKB_KEY_Num_Lock});
}

// The Mod1 .. Mod5 bits whose keys carry one of `keysyms`.
uint16_t X11Keyboard::MaskHolding(const std::vector<uint8_t>& keycodes, int perModifier,
                                  std::initializer_list<uint32_t> keysyms) const {
    uint16_t mask = 0;
    for (int row = kFirstModRow; row < kModifierRows; ++row)
        for (int i = 0; i < perModifier; ++i) {
            // The table holds perModifier keycodes for each row: with 4 of them, Mod1 (row 3) has
            // entries 12 to 15. A zero keycode is an unused slot.
            const size_t at = static_cast<size_t>(row * perModifier + i);
            if (at >= keycodes.size() || keycodes[at] == 0)
                continue;
            // The row number is also the bit's position in an event's state: row 3 gives 1 << 3 =
            // 8, the Mod1 mask.
            for (uint32_t keysym : keysyms)
                if (KeyHas(keycodes[at], keysym))
                    mask |= static_cast<uint16_t>(1u << row);
        }
    return mask;
}

bool X11Keyboard::KeyHas(uint8_t keycode, uint32_t keysym) const {
    if (keycode < minKeycode_ || perKeycode_ == 0)
        return false;
    // With a lowest keycode of 8 and 7 keysyms per keycode, keycode 23 starts at (23 - 8) * 7 =
    // 105.
    const size_t first = static_cast<size_t>(keycode - minKeycode_) * perKeycode_;
    for (int level = 0; level < perKeycode_ && first + level < keysyms_.size(); ++level)
        if (keysyms_[first + level] == keysym)
            return true;
    return false;
}

// Takes the first keysym of the key whatever modifiers are held; 0 when the table has none for it.
uint32_t X11Keyboard::Keysym(uint8_t keycode) const {
    if (keycode < minKeycode_ || perKeycode_ == 0)
        return 0;
    const size_t at = static_cast<size_t>(keycode - minKeycode_) * perKeycode_;
    return at < keysyms_.size() ? keysyms_[at] : 0;
}

KeyModifiers X11Keyboard::Held(uint16_t state) const {
    KeyModifiers held;
    held.shift = (state & XCB_MOD_MASK_SHIFT) != 0;
    held.control = (state & XCB_MOD_MASK_CONTROL) != 0;
    held.alt = (state & altMask_) != 0;
    held.super = (state & superMask_) != 0;
    // Num Lock is left out, so leaving it on does not count as holding a modifier.
    held.other = (state & kModBits & ~(altMask_ | superMask_ | numLockMask_)) != 0;
    return held;
}
