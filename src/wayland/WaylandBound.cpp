/*
 * Keeps the compositor objects the client bound and tears them down. A surface given to Retire
 * waits in a list until the compositor answers a sync request; that answer runs RetiredGone, which
 * destroys the list. The destructor does not wait: it drops a pending check and destroys what is
 * left.
 */
#include "WaylandBound.h"

#include "WaylandGlobals.h"

#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-activation-v1-client-protocol.h>
#include <xdg-output-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

namespace {

const wl_callback_listener kRetireCheck{
    .done = WaylandBound::RetiredGone,
};

} // namespace

WaylandBound::~WaylandBound() {
    blacks.reset();
    Drop(retireCheck_, wl_callback_destroy);
    DestroyRetired();
    Drop(outputManager, zxdg_output_manager_v1_destroy);
    Drop(layerShell, zwlr_layer_shell_v1_destroy);
    Drop(activation, xdg_activation_v1_destroy);
    Drop(wmBase, xdg_wm_base_destroy);
    Drop(shm, wl_shm_destroy);
    Drop(subcompositor, wl_subcompositor_destroy);
    Drop(compositor, wl_compositor_destroy);
    Drop(registry, wl_registry_destroy);
    // The destroy requests above are only queued; this sends them, as far as the socket takes
    // them, so the display must still be connected.
    wl_display_flush(display);
}

void WaylandBound::Retire(wl_surface*& surface) {
    if (!surface)
        return;
    retired_.push_back(surface);
    // Ownership has passed to the list: a second call with the same pointer does nothing.
    surface = nullptr;
    if (!retireCheck_) {
        retireCheck_ = wl_display_sync(display);
        wl_callback_add_listener(retireCheck_, &kRetireCheck, this);
    }
}

void WaylandBound::RetiredGone(void* data, wl_callback*, uint32_t) {
    auto& bound = *static_cast<WaylandBound*>(data);
    // A callback answers once. It is dropped here so that the next Retire asks for a new one.
    Drop(bound.retireCheck_, wl_callback_destroy);
    bound.DestroyRetired();
}

void WaylandBound::DestroyRetired() {
    for (wl_surface* surface : retired_)
        wl_surface_destroy(surface);
    retired_.clear();
}
