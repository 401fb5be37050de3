/*
 * Compiles the compositor's keymap text into an xkbcommon keymap and state, and answers key and
 * modifier queries from that state. Until SetKeymap has succeeded once, modifier updates are
 * dropped, keys give 0 and no modifier counts as held. After that, Keysym and Held reflect the
 * last SetModifiers.
 */
#include "WaylandKeyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// An evdev key code is the XKB one less this.
constexpr uint32_t kEvdevToXkb = 8;

} // namespace

WaylandKeyboard::WaylandKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

WaylandKeyboard::~WaylandKeyboard() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

void WaylandKeyboard::SetKeymap(int fd, uint32_t size) {
    void* text = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    // The mapping outlives the descriptor, so it can be closed here, on failure too.
    close(fd);
    if (text == MAP_FAILED || !context_)
        return;
    // strnlen stops at a terminating NUL, if there is one, and never reads past size.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        context_, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap)
        return; // the old one, if any, stays
    // Replaced only once the new keymap has compiled; the fresh state holds no modifiers until the
    // next SetModifiers.
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
    // The modifiers by the names xkbcommon gives them.
    shift_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_SHIFT);
    control_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CTRL);
    alt_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_ALT);
    super_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_LOGO);
    others_[0] = xkb_keymap_mod_get_index(keymap_, "Mod3");
    others_[1] = xkb_keymap_mod_get_index(keymap_, "Mod5");
}

void WaylandKeyboard::SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                   uint32_t group) {
    if (state_)
        xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

uint32_t WaylandKeyboard::Keysym(uint32_t key) const {
    // For example, evdev 30 is looked up as 38.
    return state_ ? xkb_state_key_get_one_sym(state_, key + kEvdevToXkb) : 0;
}

// A modifier the keymap lacks has an invalid index and counts as not held; xkbcommon's -1 for an
// error does too.
bool WaylandKeyboard::Active(uint32_t index) const {
    return state_ && index != XKB_MOD_INVALID &&
           xkb_state_mod_index_is_active(state_, index, XKB_STATE_MODS_EFFECTIVE) > 0;
}

KeyModifiers WaylandKeyboard::Held() const {
    KeyModifiers held;
    held.shift = Active(shift_);
    held.control = Active(control_);
    held.alt = Active(alt_);
    held.super = Active(super_);
    held.other = Active(others_[0]) || Active(others_[1]);
    return held;
}
