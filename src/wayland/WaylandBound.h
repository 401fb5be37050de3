#pragma once
// What the program's client of a Wayland compositor bound (the registry, the globals with their
// versions), the black shared by every cover, where the compositor's events go, and surfaces
// destroyed once the compositor is done with them: what an output, its covers and a seat need
// of the client. Nothing of Qt.

#include "WaylandShm.h"

#include <cstdint>
#include <memory>
#include <vector>

struct wl_callback;
struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_surface;
struct xdg_activation_v1;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct WaylandOutput;
struct WaylandSeat;

// What the compositor says to the one using the client; nothing is done with it by default.
class WaylandEvents {
public:
    virtual ~WaylandEvents() = default;
    // An output's report is complete, and it has a size.
    virtual void OutputChanged(WaylandOutput&) {}
    // An output removed: just before it is destroyed, with the surfaces still on it; then once
    // it has gone from the outputs.
    virtual void OutputGoing(WaylandOutput&) {}
    virtual void OutputGone() {}

    // The output's cover (WaylandCover): its size, its shell closing it, whether its window is
    // the desktop's active one, and the desktop asking the saver's window to close.
    virtual void CoverConfigured(WaylandOutput&, int /*width*/, int /*height*/) {}
    virtual void CoverClosed(WaylandOutput&) {}
    virtual void CoverActivated(WaylandOutput&, bool /*activated*/) {}
    virtual void CoverCloseAsked() {}

    // A seat offered, and one taken away (by its global's name).
    virtual void SeatAdded(uint32_t /*name*/, uint32_t /*version*/) {}
    virtual void SeatRemoved(uint32_t /*name*/) {}

    // A seat's input. Surfaces are ours, or null once destroyed.
    virtual void PointerEntered(WaylandSeat&, uint32_t /*serial*/, wl_surface*, double /*x*/,
                                double /*y*/) {}
    virtual void PointerMoved(WaylandSeat&) {}
    virtual void PointerButton(WaylandSeat&, uint32_t /*button*/, bool /*pressed*/) {}
    virtual void PointerWheel(WaylandSeat&) {}
    virtual void Key(WaylandSeat&, uint32_t /*key*/, bool /*pressed*/) {}
    virtual void KeyboardEntered(WaylandSeat&, wl_surface*, bool /*keysHeld*/) {}
    virtual void KeyboardLeft(WaylandSeat&) {}
};

class WaylandBound {
public:
    explicit WaylandBound(wl_display* display) : display(display) {}
    // Every global bound, and every surface retired.
    ~WaylandBound();
    WaylandBound(const WaylandBound&) = delete;
    WaylandBound& operator=(const WaylandBound&) = delete;

    void Listen(WaylandEvents* events) { events_ = events ? events : &nobody_; }
    WaylandEvents& Events() const { return *events_; }

    // An output's surface goes once the compositor has sent what it still had to say about it
    // (the keyboard's or the pointer's leave): libwayland loses track of a surface destroyed
    // while such an event waits in its queue, and never frees it.
    void Retire(wl_surface*& surface);
    static void RetiredGone(void* data, wl_callback*, uint32_t);

    wl_display* const display;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    uint32_t compositorVersion = 0;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    xdg_activation_v1* activation = nullptr;
    // The black of every cover on the outputs, curtain or saver's, shared by size.
    std::unique_ptr<WaylandBlacks> blacks;

protected:
    void DestroyRetired();

private:
    WaylandEvents nobody_;
    WaylandEvents* events_ = &nobody_;
    std::vector<wl_surface*> retired_; // unmapped, destroyed when retireCheck_ is answered
    wl_callback* retireCheck_ = nullptr;
};
