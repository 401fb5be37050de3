/*
 * Gives each of the client's outputs a black cover and takes it away again; the cover each output
 * holds is the only record of whether the curtain is down.
 */
#include "WaylandCurtain.h"

#include "WaylandClient.h"
#include "WaylandCurtainCover.h"
#include "WaylandOutput.h"

#include <wayland-client.h>

bool LowerCurtain(WaylandClient& client) {
    if (!client.CanCover() || !client.layerShell)
        return false;
    for (const auto& output : client.outputs)
        output->curtain = std::make_unique<WaylandCurtainCover>(client, output->output);
    // Each answers with its size; the black is attached as it does.
    if (wl_display_roundtrip(client.display) < 0) {
        LiftCurtain(client);
        return false;
    }
    // The configure handlers queued their acknowledgements and black buffers during the roundtrip;
    // they may still be waiting to be sent.
    wl_display_flush(client.display);
    return true;
}

bool CurtainDown(const WaylandClient& client) {
    for (const auto& output : client.outputs)
        if (output->curtain)
            return true;
    return false;
}

void LiftCurtain(WaylandClient& client) {
    for (const auto& output : client.outputs)
        output->curtain.reset();
    wl_display_flush(client.display);
}
