/*
 * Asks the server's RandR extension for the monitor rectangles and for notice of screen changes.
 * Each function first looks at the extension data that xcb caches for the connection, which must
 * not be freed. Without RandR they give an empty list or 0, or do nothing.
 */
#include "X11Monitors.h"

#include "X11Reply.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace {

// GetMonitors came with this version.
constexpr uint32_t kMajor = 1;
constexpr uint32_t kMinor = 5;

bool HasMonitors(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (!ext || !ext->present)
        return false;
    const X11Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, kMajor, kMinor), nullptr),
        &free);
    // Version 1.4 fails, 1.5 passes, and so does any 2.x, whatever its minor number.
    return version && (version->major_version > kMajor ||
                       (version->major_version == kMajor && version->minor_version >= kMinor));
}

} // namespace

std::vector<QRect> X11Monitors(xcb_connection_t* c, uint32_t root) {
    std::vector<QRect> monitors;
    if (!HasMonitors(c))
        return monitors;
    const X11Reply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr), &free);
    if (!reply)
        return monitors;
    // Entries vary in length, as each is followed by its outputs, so only xcb's own step finds the
    // next.
    for (auto m = xcb_randr_get_monitors_monitors_iterator(reply.get()); m.rem;
         xcb_randr_monitor_info_next(&m))
        if (m.data->width > 0 && m.data->height > 0)
            monitors.emplace_back(m.data->x, m.data->y, m.data->width, m.data->height);
    return monitors;
}

uint8_t X11ScreenChangeEvent(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (!ext || !ext->present)
        return 0;
    // The server assigns first_event when it loads its extensions, so the sum is known only at run
    // time.
    return static_cast<uint8_t>(ext->first_event + XCB_RANDR_SCREEN_CHANGE_NOTIFY);
}

void X11ListenForScreenChanges(xcb_connection_t* c, uint32_t root) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (ext && ext->present)
        xcb_randr_select_input(c, root, XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE);
}
