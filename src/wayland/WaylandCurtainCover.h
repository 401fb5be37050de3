#pragma once
// The curtain's black over one output (WaylandCurtain.h), owned by the output: a layer surface in
// the overlay layer taking no input, with a black buffer of the size the compositor gives it.
// Nothing of Qt.

#include <cstdint>

struct wl_buffer;
struct wl_output;
struct wl_surface;
struct zwlr_layer_surface_v1;
class WaylandBound;

// The curtain's part on one output, owned by the output.
struct WaylandCurtainCover {
    // The first commit carries no buffer; the compositor answers with the size to draw at.
    WaylandCurtainCover(WaylandBound& client, wl_output* output);
    ~WaylandCurtainCover();
    WaylandCurtainCover(const WaylandCurtainCover&) = delete;
    WaylandCurtainCover& operator=(const WaylandCurtainCover&) = delete;

    void Configure(uint32_t serial, uint32_t width, uint32_t height);
    // The output went, or the compositor will not show the curtain there.
    void Close();

    WaylandBound& client;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wl_buffer* black = nullptr;
    uint32_t width = 0; // what `black` was made for
    uint32_t height = 0;
};
