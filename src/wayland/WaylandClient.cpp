/*
 * Sets up the client and keeps its outputs and seats in step with the registry. Connect asks for
 * the registry, and GlobalAdded then binds the globals it knows, makes an output for each
 * wl_output and notes each seat without binding it. GlobalRemoved undoes the last two. Both report
 * through Events(), which goes nowhere until Listen is given a receiver.
 */
#include "WaylandClient.h"

#include "WaylandGlobals.h"
#include "WaylandOutput.h"

#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-activation-v1-client-protocol.h>
#include <xdg-output-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

namespace {

const wl_registry_listener kRegistry{
    .global = WaylandClient::GlobalAdded,
    .global_remove = WaylandClient::GlobalRemoved,
};

// A compositor may treat a client that leaves its pings unanswered as hung.
void Ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener kWmBase{
    .ping = Ping,
};

} // namespace

std::unique_ptr<WaylandClient> WaylandClient::Connect(wl_display* display) {
    if (!display)
        return nullptr;
    // The constructor is private, out of std::make_unique's reach. The listener below keeps this
    // address, which stays the same when the unique_ptr is moved out.
    std::unique_ptr<WaylandClient> client(new WaylandClient(display));
    client->registry = wl_display_get_registry(display);
    wl_registry_add_listener(client->registry, &kRegistry, client.get());
    // The first round trip brings the globals, which are bound as they are announced; the second
    // brings what the bound objects and Watch asked for. If either fails, the client is destroyed
    // on return.
    if (wl_display_roundtrip(display) < 0)
        return nullptr;
    for (const auto& output : client->outputs)
        output->Watch(); // those announced before the output manager
    if (wl_display_roundtrip(display) < 0)
        return nullptr;
    if (client->shm)
        client->blacks = std::make_unique<WaylandBlacks>(client->shm);
    return client;
}

WaylandClient::WaylandClient(wl_display* display) : WaylandBound(display) {}

WaylandClient::~WaylandClient() {
    outputs.clear(); // before the globals their covers were made with
}

// Hides the base's Listen, which is not virtual: a call through a WaylandBound would not offer the
// seats. Those announced during Connect reached no receiver, so they are repeated here; outputs
// are not, and are read from the list.
void WaylandClient::Listen(WaylandEvents* events) {
    WaylandBound::Listen(events);
    for (const Offer& seat : seats_)
        Events().SeatAdded(seat.name, seat.version);
}

bool WaylandClient::CanCover() const {
    // Whether an output reports a size only the saver's surface, covering it, finds out.
    return EnoughToCover(compositor, subcompositor, shm, layerShell, wmBase) && !outputs.empty();
}

void WaylandClient::GlobalAdded(void* data, wl_registry*, uint32_t name, const char* interface,
                                uint32_t version) {
    WaylandClient& c = *static_cast<WaylandClient*>(data);
    if (Is(interface, wl_compositor_interface)) {
        c.compositor = Bind<wl_compositor>(c.registry, name, &wl_compositor_interface, version,
                                           kCompositorVersion);
        // Kept because requests newer than the bound version must not be sent; the covers hand it
        // to DamageWhole.
        c.compositorVersion = std::min(version, kCompositorVersion);
    } else if (Is(interface, wl_subcompositor_interface)) {
        c.subcompositor =
            Bind<wl_subcompositor>(c.registry, name, &wl_subcompositor_interface, version, 1);
    } else if (Is(interface, wl_shm_interface)) {
        c.shm = Bind<wl_shm>(c.registry, name, &wl_shm_interface, version, 1);
    } else if (Is(interface, zwlr_layer_shell_v1_interface)) {
        c.layerShell = Bind<zwlr_layer_shell_v1>(c.registry, name, &zwlr_layer_shell_v1_interface,
                                                 version, kLayerShellVersion);
    } else if (Is(interface, xdg_wm_base_interface)) {
        c.wmBase =
            Bind<xdg_wm_base>(c.registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
        xdg_wm_base_add_listener(c.wmBase, &kWmBase, &c);
    } else if (Is(interface, xdg_activation_v1_interface)) {
        c.activation = Bind<xdg_activation_v1>(c.registry, name, &xdg_activation_v1_interface,
                                               version, kActivationVersion);
    } else if (Is(interface, zxdg_output_manager_v1_interface)) {
        c.outputManager = Bind<zxdg_output_manager_v1>(
            c.registry, name, &zxdg_output_manager_v1_interface, version, kOutputManagerVersion);
    } else if (Is(interface, wl_output_interface)) {
        // The output manager may be announced later than this output, which is why Connect calls
        // Watch on them all afterwards.
        c.outputs.push_back(std::make_unique<WaylandOutput>(c, name, version));
    } else if (Is(interface, wl_seat_interface)) {
        c.seats_.push_back({name, version});
        c.Events().SeatAdded(name, version);
    }
}

// The name alone tells what went: it is looked for among the outputs, then the seats, and that of
// another global is ignored.
void WaylandClient::GlobalRemoved(void* data, wl_registry*, uint32_t name) {
    WaylandClient& c = *static_cast<WaylandClient*>(data);
    for (const auto& output : c.outputs)
        if (output->name == name) {
            WaylandOutput* going = output.get();
            // The receiver hears of it while the output and its surfaces still exist, so it can
            // let go of them; OutputGone follows when the list no longer has it.
            c.Events().OutputGoing(*going);
            std::erase_if(c.outputs, [going](const auto& o) { return o.get() == going; });
            c.Events().OutputGone();
            // The erase has invalidated the loop's iterators, so the loop must not go on.
            return;
        }
    if (std::erase_if(c.seats_, [name](const Offer& seat) { return seat.name == name; }))
        c.Events().SeatRemoved(name);
}
