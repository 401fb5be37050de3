#include "WaylandCurtain.h"

#include "WaylandGlobals.h"
#include "WaylandShm.h"

#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

#include <climits>

namespace {

constexpr uint32_t kOutputReleaseSince = 3;

const wl_registry_listener kRegistry{
    [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        static_cast<WaylandCurtain*>(data)->GlobalAdded(name, interface, version);
    },
    // An output that goes closes its layer surface.
    [](void*, wl_registry*, uint32_t) {},
};

const zwlr_layer_surface_v1_listener kLayer{
    [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
        auto* output = static_cast<WaylandCurtain::Output*>(data);
        output->owner->Configured(*output, serial, width, height);
    },
    [](void* data, zwlr_layer_surface_v1*) {
        auto* output = static_cast<WaylandCurtain::Output*>(data);
        output->owner->Closed(*output);
    },
};

} // namespace

std::unique_ptr<WaylandCurtain> WaylandCurtain::Lower(wl_display* display) {
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandCurtain> curtain(new WaylandCurtain(display));
    curtain->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(curtain->registry_, &kRegistry, curtain.get());
    if (wl_display_roundtrip(display) < 0)
        return nullptr;
    if (!EnoughToCover(curtain->compositor_, curtain->subcompositorOffered_, curtain->shm_,
                       curtain->layerShell_, curtain->wmBaseOffered_) ||
        !curtain->layerShell_ || curtain->outputs_.empty())
        return nullptr;
    curtain->blacks_ = std::make_unique<WaylandBlacks>(curtain->shm_);
    for (const auto& output : curtain->outputs_)
        curtain->Cover(*output);
    // Each answers with its size; the black is attached as it does.
    if (wl_display_roundtrip(display) < 0)
        return nullptr;
    wl_display_flush(display);
    return curtain;
}

WaylandCurtain::WaylandCurtain(wl_display* display) : display_(display) {}

WaylandCurtain::~WaylandCurtain() {
    for (const auto& output : outputs_) {
        Uncover(*output);
        if (output->output && wl_output_get_version(output->output) >= kOutputReleaseSince)
            wl_output_release(output->output);
        else if (output->output)
            wl_output_destroy(output->output);
    }
    blacks_.reset();
    if (layerShell_)
        zwlr_layer_shell_v1_destroy(layerShell_);
    if (shm_)
        wl_shm_destroy(shm_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_flush(display_);
}

void WaylandCurtain::GlobalAdded(uint32_t name, const char* interface, uint32_t version) {
    if (Is(interface, wl_compositor_interface)) {
        compositor_ = Bind<wl_compositor>(registry_, name, &wl_compositor_interface, version,
                                          kCompositorVersion);
        compositorVersion_ = std::min(version, kCompositorVersion);
    } else if (Is(interface, wl_shm_interface)) {
        shm_ = Bind<wl_shm>(registry_, name, &wl_shm_interface, version, 1);
    } else if (Is(interface, zwlr_layer_shell_v1_interface)) {
        layerShell_ = Bind<zwlr_layer_shell_v1>(registry_, name, &zwlr_layer_shell_v1_interface,
                                                version, kLayerShellVersion);
    } else if (Is(interface, wl_subcompositor_interface)) {
        subcompositorOffered_ = true;
    } else if (Is(interface, xdg_wm_base_interface)) {
        wmBaseOffered_ = true;
    } else if (Is(interface, wl_output_interface)) {
        auto output = std::make_unique<Output>();
        output->owner = this;
        output->output =
            Bind<wl_output>(registry_, name, &wl_output_interface, version, kOutputVersion);
        outputs_.push_back(std::move(output));
    }
}

void WaylandCurtain::Cover(Output& o) {
    o.surface = wl_compositor_create_surface(compositor_);
    o.layer = MakeOverlay(layerShell_, o.surface, o.output);
    zwlr_layer_surface_v1_add_listener(o.layer, &kLayer, &o);
    // Neither the keyboard nor the pointer: both stay where they were, as before anything
    // covered the screen, until the saver's own surfaces take them. Input given to a surface
    // that the saver's seats never heard of, or that goes under them, would be lost (and events
    // naming a surface destroyed meanwhile keep libwayland from freeing it).
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        o.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(o.surface, none);
    wl_region_destroy(none);
    // The first commit carries no buffer; the compositor answers with the size to draw at.
    wl_surface_commit(o.surface);
}

void WaylandCurtain::Configured(Output& o, uint32_t serial, uint32_t width, uint32_t height) {
    zwlr_layer_surface_v1_ack_configure(o.layer, serial);
    // The same size again (sway configures every overlay as another one comes): the black it
    // has still fits.
    const bool fits = o.black && width == o.width && height == o.height;
    if (fits || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) {
        wl_surface_commit(o.surface);
        return;
    }
    o.width = width;
    o.height = height;
    wl_buffer* before = o.black;
    // The surface's own size at scale 1: black stretched is black wherever it lands.
    o.black = blacks_->Take(static_cast<int>(width), static_cast<int>(height));
    if (before)
        blacks_->GiveBack(before);
    wl_region* opaque = wl_compositor_create_region(compositor_);
    wl_region_add(opaque, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    wl_surface_set_opaque_region(o.surface, opaque);
    wl_region_destroy(opaque);
    wl_surface_attach(o.surface, o.black, 0, 0);
    DamageWhole(o.surface, compositorVersion_);
    wl_surface_commit(o.surface);
}

void WaylandCurtain::Closed(Output& o) {
    Uncover(o);
}

void WaylandCurtain::Uncover(Output& o) {
    if (o.layer)
        zwlr_layer_surface_v1_destroy(o.layer);
    if (o.surface)
        wl_surface_destroy(o.surface);
    if (o.black)
        blacks_->GiveBack(o.black);
    o.layer = nullptr;
    o.surface = nullptr;
    o.black = nullptr;
}
