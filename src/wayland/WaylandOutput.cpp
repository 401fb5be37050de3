#include "WaylandOutput.h"

#include "ScreenScale.h"
#include "WaylandBound.h"
#include "WaylandCover.h"
#include "WaylandCurtainCover.h"
#include "WaylandGlobals.h"

#include <xdg-output-unstable-v1-client-protocol.h>

namespace {

// Since this version, wl_output's "done" ends an xdg-output's change, not its own.
constexpr uint32_t kXdgOutputDoneUntil = 3;

WaylandOutput& OutputOf(void* data) {
    return *static_cast<WaylandOutput*>(data);
}

// Its place in the compositor's space, and how it is turned.
void Geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
              const char*, int32_t transform) {
    WaylandOutput& o = OutputOf(data);
    o.fromMode.x = x;
    o.fromMode.y = y;
    o.transform = transform;
}

// The current mode's size in its own pixels.
void Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        OutputOf(data).modeWidth = width;
        OutputOf(data).modeHeight = height;
    }
}

void OutputDone(void* data, wl_output*) {
    OutputOf(data).Done();
}

void Scale(void* data, wl_output*, int32_t factor) {
    OutputOf(data).pendingScale = factor;
}

void Named(void*, wl_output*, const char*) {}

const wl_output_listener kOutput{
    .geometry = Geometry,
    .mode = Mode,
    .done = OutputDone,
    .scale = Scale,
    .name = Named,
    .description = Named,
};

void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    OutputOf(data).pending.x = x;
    OutputOf(data).pending.y = y;
}

void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    OutputOf(data).pending.width = width;
    OutputOf(data).pending.height = height;
}

void XdgOutputDone(void* data, zxdg_output_v1* xdgOutput) {
    if (zxdg_output_v1_get_version(xdgOutput) < kXdgOutputDoneUntil)
        OutputOf(data).Done();
}

void XdgNamed(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgOutput{
    .logical_position = LogicalPosition,
    .logical_size = LogicalSize,
    .done = XdgOutputDone,
    .name = XdgNamed,
    .description = XdgNamed,
};

} // namespace

WaylandOutput::WaylandOutput(WaylandBound& client, uint32_t name, uint32_t version)
    : client(client), name(name) {
    output = static_cast<wl_output*>(wl_registry_bind(client.registry, name, &wl_output_interface,
                                                      std::min(version, kOutputVersion)));
    wl_output_add_listener(output, &kOutput, this);
    Watch();
}

WaylandOutput::~WaylandOutput() {
    cover.reset();
    curtain.reset();
    Drop(xdgOutput, zxdg_output_v1_destroy);
    Release(output);
}

// Its logical place and size come from xdg-output, where the compositor has it.
void WaylandOutput::Watch() {
    if (!client.outputManager || xdgOutput)
        return;
    xdgOutput = zxdg_output_manager_v1_get_xdg_output(client.outputManager, output);
    zxdg_output_v1_add_listener(xdgOutput, &kXdgOutput, this);
}

void WaylandOutput::Done() {
    scale = SaneScale(pendingScale); // an absurd scale would ask for absurd buffers
    if (xdgOutput) {
        logical = pending;
    } else {
        // Its mode over its scale, turned as the output is.
        const bool turned = transform % 2 == 1; // 90 and 270 degrees, flipped or not
        const int w = turned ? modeHeight : modeWidth;
        const int h = turned ? modeWidth : modeHeight;
        logical = {fromMode.x, fromMode.y, w / scale, h / scale};
    }
    ready = !logical.Empty();
    if (ready)
        client.Events().OutputChanged(*this);
}
