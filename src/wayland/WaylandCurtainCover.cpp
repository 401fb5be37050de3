#include "WaylandCurtainCover.h"

#include "WaylandBound.h"
#include "WaylandGlobals.h"

#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>

#include <climits>

namespace {

void Configured(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width,
                uint32_t height) {
    static_cast<WaylandCurtainCover*>(data)->Configure(serial, width, height);
}

void Closed(void* data, zwlr_layer_surface_v1*) {
    static_cast<WaylandCurtainCover*>(data)->Close();
}

const zwlr_layer_surface_v1_listener kLayer{
    .configure = Configured,
    .closed = Closed,
};

} // namespace

WaylandCurtainCover::WaylandCurtainCover(WaylandBound& client, wl_output* output) : client(client) {
    surface = wl_compositor_create_surface(client.compositor);
    layer = MakeOverlay(client.layerShell, surface, output);
    zwlr_layer_surface_v1_add_listener(layer, &kLayer, this);
    // Neither the keyboard nor the pointer: both stay where they were, as before anything
    // covered the screen, until the saver's own surfaces take them. Input given to a surface
    // that the saver's seats never heard of, or that goes under them, would be lost (and events
    // naming a surface destroyed meanwhile keep libwayland from freeing it).
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    wl_region* none = wl_compositor_create_region(client.compositor);
    wl_surface_set_input_region(surface, none);
    wl_region_destroy(none);
    wl_surface_commit(surface);
}

WaylandCurtainCover::~WaylandCurtainCover() {
    Close();
}

void WaylandCurtainCover::Close() {
    Drop(layer, zwlr_layer_surface_v1_destroy);
    Drop(surface, wl_surface_destroy);
    if (black)
        client.blacks->GiveBack(black);
    black = nullptr;
}

void WaylandCurtainCover::Configure(uint32_t serial, uint32_t newWidth, uint32_t newHeight) {
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    // The same size again (sway configures every overlay as another one comes): the black it
    // has still fits.
    const bool fits = black && newWidth == width && newHeight == height;
    if (fits || newWidth == 0 || newHeight == 0 || newWidth > INT_MAX || newHeight > INT_MAX) {
        wl_surface_commit(surface);
        return;
    }
    width = newWidth;
    height = newHeight;
    wl_buffer* before = black;
    // The surface's own size at scale 1: black stretched is black wherever it lands.
    black = client.blacks->Take(static_cast<int>(width), static_cast<int>(height));
    if (before)
        client.blacks->GiveBack(before);
    wl_region* opaque = wl_compositor_create_region(client.compositor);
    wl_region_add(opaque, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    wl_surface_set_opaque_region(surface, opaque);
    wl_region_destroy(opaque);
    wl_surface_attach(surface, black, 0, 0);
    DamageWhole(surface, client.compositorVersion);
    wl_surface_commit(surface);
}
