#pragma once
// One output of the compositor: where it lies and how big it is, as its reports leave it, and
// what covers it (the curtain's black at the start, then the saver's own surfaces), each made
// on it and going with it.

#include "OutputLayout.h"

#include <wayland-client-protocol.h>

#include <cstdint>
#include <memory>

struct zxdg_output_v1;
class WaylandBound;
struct WaylandCover;
struct WaylandCurtainCover;

struct WaylandOutput {
    // Binds the global `name` of `version` (the output manager, where there is one, gives its
    // logical place); released, with whatever covers it, when destroyed.
    WaylandOutput(WaylandBound& client, uint32_t name, uint32_t version);
    ~WaylandOutput();
    WaylandOutput(const WaylandOutput&) = delete;
    WaylandOutput& operator=(const WaylandOutput&) = delete;

    // Asks the output manager for its logical place, when not yet asked.
    void Watch();
    // The reports since the last "done" are complete.
    void Done();

    WaylandBound& client;
    const uint32_t name;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;

    // Its place and size in the compositor's logical pixels, as the last "done" left them;
    // `pending` gathers the reports until then.
    LayoutRect logical;
    LayoutRect pending;
    LayoutRect fromMode; // without xdg-output: the place and the mode's size over the scale
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    int scale = 1;
    int pendingScale = 1;
    bool ready = false; // it has a size

    std::unique_ptr<WaylandCurtainCover> curtain; // the start's black, until the saver's is up
    std::unique_ptr<WaylandCover> cover;          // the saver's surfaces
};
