#pragma once
// The saver's own surfaces over one output: a black surface of the output's size, a layer
// surface in the overlay layer with all keyboard input where the compositor has the layer shell
// (above every window and panel), else a full-screen top-level window; and, once the compositor
// has given it a size, a subsurface for the part of the sprite that lies on it. Made when the
// saver covers the output, and gone (the black surface retired) when destroyed. Nothing of Qt.

#include "OutputLayout.h"

#include <climits>
#include <string>

struct wl_buffer;
struct wl_output;
struct wl_subsurface;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
class SaverPicture;
class WaylandBound;
struct WaylandOutput;

struct WaylandCover {
    // The first commit carries no buffer; the compositor answers with the size to draw at.
    // `title` and `appId` name a top-level window as the desktop shows it. `owner` is the
    // output named in the events; its logical place (for a top-level left to choose its size)
    // outlives the cover.
    WaylandCover(WaylandBound& client, WaylandOutput& owner, wl_output* output,
                 const LayoutRect& outputPlace, const std::string& title, const std::string& appId);
    ~WaylandCover();
    WaylandCover(const WaylandCover&) = delete;
    WaylandCover& operator=(const WaylandCover&) = delete;

    // The compositor gave the surface this size: black of that size, at the output's `scale`,
    // and the sprite's subsurface once there is one. True when that mapped it.
    bool Configure(int width, int height, int scale);
    // Asks for all keyboard input once more (layer shell only).
    void AskKeyboard();

    WaylandBound& client;
    WaylandOutput& owner;
    const LayoutRect& outputPlace;
    wl_surface* background = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    // Black of the surface's own size (from the client's blacks): a buffer stretched over it is
    // not drawn whole by every renderer.
    wl_buffer* fullBlack = nullptr;
    int blackScale = 0; // the scale it was made at
    int width = 0;      // as configured
    int height = 0;
    int offeredWidth = 0; // what a top-level's configure offers; 0 for "yours"
    int offeredHeight = 0;
    bool offeredActivated = false;
    bool activated = false; // the top-level is the desktop's active window
    bool mapped = false;

    // The sprite's part on it, cut at the surface's edge: a subsurface reaching beyond it would
    // make the compositor repaint the whole output at every move.
    wl_surface* sprite = nullptr;
    wl_subsurface* subsurface = nullptr;
    const SaverPicture* spriteShown = nullptr; // null while none of it is on the surface
    wl_buffer* spriteBuffer = nullptr;         // attached to `sprite`; the saver's to give back
    LayoutRect spriteCut;                      // which part of that picture
    int spriteScale = 0;
    int spriteSurfaceScale = 1; // the buffer scale set on `sprite`
    int spriteX = INT_MIN;
    int spriteY = INT_MIN;
};
