/*
 * Asks XInput 2 for raw key presses on the root window and picks the keycodes out of incoming
 * events, once Listen has stored the extension's opcode, without which KeyOf answers 0.
 */
#include "X11RawKeys.h"

#include "X11Reply.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace {

// Raw events reach every client that asks for them, whoever holds the device, from this on.
constexpr uint16_t kMajor = 2;
constexpr uint16_t kMinor = 1;

} // namespace

bool X11RawKeys::Listen(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    const X11Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, kMajor, kMinor), nullptr),
        &free);
    if (!version || version->major_version < kMajor ||
        (version->major_version == kMajor && version->minor_version < kMinor))
        return false;
    // The mask has to lie directly behind its head, whose length of 1 counts 32-bit words: the
    // request reads on from one into the other.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_input_xi_select_events(c, root, 1, &selection.head);
    opcode_ = extension->major_opcode;
    return true;
}

// Core keycodes start at 8, so 0 is free to mean that the event is no raw key press.
uint8_t X11RawKeys::KeyOf(const void* event) const {
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(event);
    if (opcode_ == 0 || (generic->response_type & ~0x80) != XCB_GE_GENERIC)
        return 0;
    if (generic->extension != opcode_ || generic->event_type != XCB_INPUT_RAW_KEY_PRESS)
        return 0;
    return static_cast<uint8_t>(static_cast<const xcb_input_raw_key_press_event_t*>(event)->detail);
}
