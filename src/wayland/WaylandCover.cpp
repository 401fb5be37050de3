/*
 * Covers one output with a black surface, and passes what the compositor says of it to the
 * client's events. The constructor gives the surface its role, as a layer surface or a full-screen
 * top-level, and commits it without a buffer. The compositor answers with a configure, which is
 * acknowledged and reported as CoverConfigured. Configure is then to be called with the size: it
 * attaches the black, commits, and makes the sprite's subsurface the first time.
 */
#include "WaylandCover.h"

#include "WaylandBound.h"
#include "WaylandGlobals.h"

#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

#include <algorithm>

namespace {

WaylandCover& CoverOf(void* data) {
    return *static_cast<WaylandCover*>(data);
}

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                    uint32_t height) {
    // Acknowledged before the event goes out, so that a commit made while handling it already
    // counts as the answer to this configure.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    WaylandCover& c = CoverOf(data);
    c.client.Events().CoverConfigured(c.owner, static_cast<int>(width), static_cast<int>(height));
}

// The output went, or the compositor will not show it; the output's removal (or nothing)
// follows.
void LayerClosed(void* data, zwlr_layer_surface_v1*) {
    WaylandCover& c = CoverOf(data);
    c.client.Events().CoverClosed(c.owner);
}

const zwlr_layer_surface_v1_listener kLayer{
    .configure = LayerConfigure,
    .closed = LayerClosed,
};

// Ends a group of configure events: ToplevelConfigure has only stored its values until now. Width
// and height fall back separately, so an offer of 1280 x 0 on an output of 1920 x 1080 gives 1280
// x 1080.
void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    WaylandCover& c = CoverOf(data);
    WaylandEvents& events = c.client.Events();
    // The top-level's size came first; 0 leaves it to us: the output's.
    events.CoverConfigured(c.owner, c.offeredWidth > 0 ? c.offeredWidth : c.outputPlace.width,
                           c.offeredHeight > 0 ? c.offeredHeight : c.outputPlace.height);
    events.CoverActivated(c.owner, c.offeredActivated);
}

const xdg_surface_listener kXdgSurface{
    .configure = SurfaceConfigure,
};

void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
    WaylandCover& c = CoverOf(data);
    c.offeredWidth = width;
    c.offeredHeight = height;
    const auto* state = static_cast<const uint32_t*>(states->data);
    // The array's size is in bytes: 8 bytes are two states. With none, the search ends at once and
    // the window counts as not activated.
    const size_t count = states->size / sizeof(uint32_t);
    c.offeredActivated =
        std::find(state, state + count, XDG_TOPLEVEL_STATE_ACTIVATED) != state + count;
}

// The desktop asks the saver to end, as a close request would.
void ToplevelClose(void* data, xdg_toplevel*) {
    CoverOf(data).client.Events().CoverCloseAsked();
}

void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {} // of a window not full screen
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}  // what the desktop lets it do

// Even events of no interest need a handler: libwayland aborts the program when one arrives and
// its handler is null.
const xdg_toplevel_listener kToplevel{
    .configure = ToplevelConfigure,
    .close = ToplevelClose,
    .configure_bounds = ToplevelBounds,
    .wm_capabilities = ToplevelCapabilities,
};

} // namespace

WaylandCover::WaylandCover(WaylandBound& client, WaylandOutput& owner, wl_output* output,
                           const LayoutRect& outputPlace, const std::string& title,
                           const std::string& appId)
    : client(client), owner(owner), outputPlace(outputPlace) {
    background = wl_compositor_create_surface(client.compositor);
    if (client.layerShell) {
        layer = MakeOverlay(client.layerShell, background, output);
        // The listeners keep this cover's address, so it must stay where it was made; copying is
        // deleted.
        zwlr_layer_surface_v1_add_listener(layer, &kLayer, this);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    } else {
        xdgSurface = xdg_wm_base_get_xdg_surface(client.wmBase, background);
        xdg_surface_add_listener(xdgSurface, &kXdgSurface, this);
        toplevel = xdg_surface_get_toplevel(xdgSurface);
        xdg_toplevel_add_listener(toplevel, &kToplevel, this);
        xdg_toplevel_set_title(toplevel, title.c_str());
        xdg_toplevel_set_app_id(toplevel, appId.c_str());
        xdg_toplevel_set_fullscreen(toplevel, output);
    }
    // The compositor sends its first configure only after this commit, and attaching a buffer
    // before that configure is a protocol error.
    wl_surface_commit(background);
}

// The role objects go before their surface, as the protocol demands, and the top-level before its
// xdg_surface. The client must still have its list of retired surfaces and its blacks here, so
// covers have to go before it does. The sprite's buffer is not destroyed: it is the saver's.
WaylandCover::~WaylandCover() {
    Drop(subsurface, wl_subsurface_destroy);
    Drop(sprite, wl_surface_destroy);
    Drop(layer, zwlr_layer_surface_v1_destroy);
    Drop(toplevel, xdg_toplevel_destroy);
    Drop(xdgSurface, xdg_surface_destroy);
    client.Retire(background);
    if (fullBlack)
        client.blacks->GiveBack(fullBlack);
}

bool WaylandCover::Configure(int newWidth, int newHeight, int scale) {
    // An unmapped cover is drawn even when the numbers are unchanged, since it has no buffer
    // attached yet.
    const bool resized = newWidth != width || newHeight != height || scale != blackScale || !mapped;
    width = newWidth;
    height = newHeight;
    if (resized) {
        // The window is the output's black, not the box around it and the sprite's picture,
        // which may lie partly beyond it (the part another output shows).
        if (xdgSurface)
            xdg_surface_set_window_geometry(xdgSurface, 0, 0, width, height);
        // Tells the compositor it need not draw what lies beneath. The surface takes a copy of the
        // region, which can go at once.
        wl_region* opaque = wl_compositor_create_region(client.compositor);
        wl_region_add(opaque, 0, 0, width, height);
        wl_surface_set_opaque_region(background, opaque);
        wl_region_destroy(opaque);
        wl_buffer* before = fullBlack;
        // Buffers are in pixels, while regions and geometry are in surface units: 1920 x 1080 at
        // scale 2 takes a black of 3840 x 2160. The new one is taken before the old is given back,
        // so a black of the same size, as when 1920 at scale 1 becomes 960 at scale 2, is kept and
        // not made again.
        fullBlack = client.blacks->Take(width * scale, height * scale);
        if (before)
            client.blacks->GiveBack(before);
        blackScale = scale;
        wl_surface_set_buffer_scale(background, scale);
        wl_surface_attach(background, fullBlack, 0, 0);
        DamageWhole(background, client.compositorVersion);
    }
    // Needed without a resize too: an acknowledged configure takes effect with the next commit.
    wl_surface_commit(background);
    if (!sprite) {
        sprite = wl_compositor_create_surface(client.compositor);
        // Input over the picture reaches the output's own surface, where it is told apart.
        wl_region* none = wl_compositor_create_region(client.compositor);
        wl_surface_set_input_region(sprite, none);
        wl_region_destroy(none);
        // A subsurface starts out synchronized: unless that is changed, what is committed on the
        // sprite shows only when the background is committed next.
        subsurface = wl_subcompositor_get_subsurface(client.subcompositor, sprite, background);
        // A new surface has a buffer scale of 1; the field has to match what the compositor holds.
        spriteSurfaceScale = 1;
    }
    const bool mappedNow = !mapped;
    mapped = true;
    return mappedNow;
}

// Does nothing for a top-level, which has no such request, nor before the first Configure. The
// setting is pending state of the layer surface, so it needs the commit to take effect.
void WaylandCover::AskKeyboard() {
    if (!layer || !mapped)
        return;
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_surface_commit(background);
}
