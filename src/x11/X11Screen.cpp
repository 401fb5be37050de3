/*
 * Answers questions about an X connection's screens and makes the server-side parts of a window
 * that covers one. DrawablePixelFormat joins a visual's colour masks with the storage layout of
 * its depth, both from setup data the connection already holds, so it needs no round trip. Grabs
 * take two steps: RequestGrabs sends them, and ReadGrabs waits for the answers.
 */
#include "X11Screen.h"

#include "X11Reply.h"

#include <cstdlib>

namespace {

const xcb_visualtype_t* Visual(xcb_connection_t* c, uint32_t id) {
    for (auto s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id)
                    return v.data;
    return nullptr;
}

const xcb_format_t* FormatOfDepth(xcb_connection_t* c, uint8_t depth) {
    for (auto f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c)); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            return f.data;
    return nullptr;
}

} // namespace

// Points into the connection's setup data: the caller must not free it, and it is gone once the
// connection is closed.
const xcb_screen_t* FirstScreen(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

std::optional<PixelFormat> DrawablePixelFormat(xcb_connection_t* c, uint32_t visual,
                                               uint8_t depth) {
    const xcb_visualtype_t* type = Visual(c, visual);
    const xcb_format_t* format = FormatOfDepth(c, depth);
    if (!type || !format || type->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return std::nullopt;
    PixelFormat pixels;
    pixels.redMask = type->red_mask;
    pixels.greenMask = type->green_mask;
    pixels.blueMask = type->blue_mask;
    // Depth and storage size differ: pixels of depth 24, for instance, are commonly stored in 32
    // bits, so the size comes from the pixmap format.
    pixels.bitsPerPixel = format->bits_per_pixel;
    pixels.scanlinePad = format->scanline_pad;
    pixels.msbFirst = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    return UsablePixelFormat(pixels);
}

uint32_t InvisibleCursor(xcb_connection_t* c, uint32_t drawable) {
    const uint32_t bitmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 1, bitmap, drawable, 1, 1);
    const uint32_t clear = xcb_generate_id(c);
    const uint32_t zero = 0;
    // A new pixmap's contents are undefined, so its one pixel is set to 0 first. The bitmap also
    // serves as the cursor's mask, where 0 means that nothing is drawn.
    xcb_create_gc(c, clear, bitmap, XCB_GC_FOREGROUND, &zero);
    const xcb_rectangle_t pixel{0, 0, 1, 1};
    xcb_poly_fill_rectangle(c, bitmap, clear, 1, &pixel);
    const uint32_t cursor = xcb_generate_id(c);
    xcb_create_cursor(c, cursor, bitmap, bitmap, 0, 0, 0, 0, 0, 0, 0, 0);
    // Both can go at once; the cursor does not need them any more.
    xcb_free_gc(c, clear);
    xcb_free_pixmap(c, bitmap);
    return cursor;
}

X11GrabRequest RequestGrabs(xcb_connection_t* c, uint32_t window, uint32_t cursor) {
    return {
        xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        xcb_grab_pointer(c, 0, window,
                         XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_POINTER_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor,
                         XCB_CURRENT_TIME)};
}

// A missing answer counts as a grab not held, and either grab can succeed without the other.
X11Grabs ReadGrabs(xcb_connection_t* c, const X11GrabRequest& request) {
    const X11Reply<xcb_grab_keyboard_reply_t> keyboard(
        xcb_grab_keyboard_reply(c, request.keyboard, nullptr), &free);
    const X11Reply<xcb_grab_pointer_reply_t> pointer(
        xcb_grab_pointer_reply(c, request.pointer, nullptr), &free);
    return {.keyboard = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS,
            .pointer = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS};
}
