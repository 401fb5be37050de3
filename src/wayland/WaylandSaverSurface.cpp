#include "WaylandSaverSurface.h"

#include "InputHold.h"
#include "KeysymKey.h"
#include "ScreenScale.h"
#include "WaylandBuffers.h"
#include "WaylandConnection.h"
#include "WaylandCurtain.h"
#include "WaylandGlobals.h"
#include "WaylandSeat.h"
#include "WaylandShm.h"

#include <QCoreApplication>
#include <QTimer>

#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-activation-v1-client-protocol.h>
#include <xdg-output-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <utility>

// One output of the compositor, and the saver's surfaces on it.
struct WaylandOutput {
    WaylandSaverSurface* owner = nullptr;
    uint32_t name = 0;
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
    bool ready = false;

    // The black surface over it.
    wl_surface* background = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    // Black of the surface's own size (from blacks_): a buffer stretched over it is not drawn
    // whole by every renderer.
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
    wl_buffer* spriteBuffer = nullptr;         // attached to `sprite`
    LayoutRect spriteCut;                      // which part of that picture
    int spriteScale = 0;
    int spriteSurfaceScale = 1; // the buffer scale set on `sprite`
    int spriteX = INT_MIN;
    int spriteY = INT_MIN;
};

namespace {

constexpr uint32_t kWmBaseVersion = 2;
constexpr uint32_t kOutputManagerVersion = 3;
constexpr uint32_t kSeatVersion = 5;
// Since these versions, an output sends "done".
constexpr uint32_t kOutputDoneSince = 2;
constexpr uint32_t kXdgOutputDoneUntil = 3;
// A compositor gives the keyboard to a window as it maps it; one that has not given it to the
// saver by then lets keys type into a window under it.
constexpr int kKeyboardDeadlineMs = 5000;
constexpr uint32_t kActivationVersion = 1;
// A compositor that activates the saver's window gives it the keyboard before it answers the
// next round trip (a refusal ends the saver then); the top may come a little later, but one that
// has not come by this time will not.
constexpr int kTopBackDeadlineMs = 3000;
// While another window has the keyboard, if only for a moment, a key could reach it: a window
// that takes it again and again is left to it after the burst of raises, sooner than under X.
constexpr int64_t kTopBackIntervalMs = 5000;
// The serial a request to be activated names: none, as the saver has seen no user action (the
// first one ends it); the seat it names is the one whose pointer is on the surface.
constexpr uint32_t kNoUserAction = 0;

// Destroys the object, when there is one, and forgets it.
template <class T> void Drop(T*& object, void (*destroy)(T*)) {
    if (object)
        destroy(object);
    object = nullptr;
}

} // namespace

// The protocol's callbacks, each handing on to the surface.
struct WaylandListeners {
    static const wl_registry_listener registry;
    static const wl_output_listener output;
    static const zxdg_output_v1_listener xdgOutput;
    static const zwlr_layer_surface_v1_listener layer;
    static const xdg_wm_base_listener wmBase;
    static const xdg_surface_listener xdgSurface;
    static const xdg_toplevel_listener toplevel;
    static const wl_seat_listener seat;
    static const wl_pointer_listener pointer;
    static const wl_keyboard_listener keyboard;
    static const wl_callback_listener holdCheck;
    static const wl_callback_listener retireCheck;
    static const xdg_activation_token_v1_listener activationToken;
    static const wl_callback_listener activationCheck;

    static WaylandSaverSurface* Of(void* data) { return static_cast<WaylandSaverSurface*>(data); }
    static WaylandOutput& OutputOf(void* data) { return *static_cast<WaylandOutput*>(data); }
    static WaylandSeat& SeatOf(void* data) { return *static_cast<WaylandSeat*>(data); }
};

const wl_registry_listener WaylandListeners::registry{
    [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        Of(data)->GlobalAdded(name, interface, version);
    },
    [](void* data, wl_registry*, uint32_t name) { Of(data)->GlobalRemoved(name); },
};

const wl_output_listener WaylandListeners::output{
    // geometry: its place in the compositor's space, and how it is turned
    [](void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
       const char*, int32_t transform) {
        WaylandOutput& o = OutputOf(data);
        o.fromMode.x = x;
        o.fromMode.y = y;
        o.transform = transform;
    },
    // mode: the current one's size in its own pixels
    [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
        if (flags & WL_OUTPUT_MODE_CURRENT) {
            OutputOf(data).modeWidth = width;
            OutputOf(data).modeHeight = height;
        }
    },
    [](void* data, wl_output*) {
        WaylandOutput& o = OutputOf(data);
        o.owner->OutputDone(o);
    },
    [](void* data, wl_output*, int32_t factor) { OutputOf(data).pendingScale = factor; },
    [](void*, wl_output*, const char*) {}, // name
    [](void*, wl_output*, const char*) {}, // description
};

const zxdg_output_v1_listener WaylandListeners::xdgOutput{
    [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
        OutputOf(data).pending.x = x;
        OutputOf(data).pending.y = y;
    },
    [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
        OutputOf(data).pending.width = width;
        OutputOf(data).pending.height = height;
    },
    // done: up to version 2 the end of a change; later wl_output's "done" ends it
    [](void* data, zxdg_output_v1* xdgOutput) {
        if (zxdg_output_v1_get_version(xdgOutput) < kXdgOutputDoneUntil) {
            WaylandOutput& o = OutputOf(data);
            o.owner->OutputDone(o);
        }
    },
    [](void*, zxdg_output_v1*, const char*) {},
    [](void*, zxdg_output_v1*, const char*) {},
};

const zwlr_layer_surface_v1_listener WaylandListeners::layer{
    [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        WaylandOutput& o = OutputOf(data);
        o.owner->Configured(o, static_cast<int>(width), static_cast<int>(height));
    },
    // closed: the output went, or the compositor will not show it; the output's removal
    // (or nothing) follows
    [](void* data, zwlr_layer_surface_v1*) {
        WaylandOutput& o = OutputOf(data);
        o.owner->Uncover(o);
    },
};

const xdg_wm_base_listener WaylandListeners::wmBase{
    [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const xdg_surface_listener WaylandListeners::xdgSurface{
    [](void* data, xdg_surface* surface, uint32_t serial) {
        xdg_surface_ack_configure(surface, serial);
        WaylandOutput& o = OutputOf(data);
        // The top-level's size came first; 0 leaves it to us: the output's.
        o.owner->Configured(o, o.offeredWidth > 0 ? o.offeredWidth : o.logical.width,
                            o.offeredHeight > 0 ? o.offeredHeight : o.logical.height);
        o.owner->Activated(o, o.offeredActivated);
    },
};

const xdg_toplevel_listener WaylandListeners::toplevel{
    [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
        WaylandOutput& o = OutputOf(data);
        o.offeredWidth = width;
        o.offeredHeight = height;
        const auto* state = static_cast<const uint32_t*>(states->data);
        const size_t count = states->size / sizeof(uint32_t);
        o.offeredActivated =
            std::find(state, state + count, XDG_TOPLEVEL_STATE_ACTIVATED) != state + count;
    },
    // close: the desktop asks the saver to end, as a close request would
    [](void* data, xdg_toplevel*) {
        WaylandSaverSurface* owner = OutputOf(data).owner;
        QTimer::singleShot(0, owner, [owner] { owner->client_.SurfaceGone(); });
    },
    [](void*, xdg_toplevel*, int32_t, int32_t) {}, // the bounds of a window that is not full
    [](void*, xdg_toplevel*, wl_array*) {},        // what the desktop lets windows do
};

const wl_seat_listener WaylandListeners::seat{
    [](void* data, wl_seat*, uint32_t capabilities) {
        WaylandSeat& seat = SeatOf(data);
        seat.owner->SeatCapabilities(seat, capabilities);
    },
    [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener WaylandListeners::pointer{
    [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        WaylandSeat& seat = SeatOf(data);
        seat.owner->PointerEntered(seat, serial, surface, wl_fixed_to_double(x),
                                   wl_fixed_to_double(y));
    },
    [](void* data, wl_pointer*, uint32_t, wl_surface*) { SeatOf(data).pointerOutput = nullptr; },
    [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
        WaylandSeat& seat = SeatOf(data);
        seat.owner->PointerMoved(seat, wl_fixed_to_double(x), wl_fixed_to_double(y));
    },
    [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
        WaylandSeat& seat = SeatOf(data);
        seat.owner->PointerButton(seat, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    },
    [](void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {
        WaylandSeat& seat = SeatOf(data);
        seat.owner->PointerWheel(seat);
    },
    [](void*, wl_pointer*) {},                     // frame
    [](void*, wl_pointer*, uint32_t) {},           // axis source
    [](void*, wl_pointer*, uint32_t, uint32_t) {}, // axis stop
    [](void*, wl_pointer*, uint32_t, int32_t) {},  // axis discrete
    [](void*, wl_pointer*, uint32_t, int32_t) {},  // axis in 120ths of a step
};

const wl_keyboard_listener WaylandListeners::keyboard{
    [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
            SeatOf(data).keys.SetKeymap(fd, size);
        else
            close(fd);
    },
    // enter; the keys held on entry are no presses
    [](void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) {
        WaylandSeat& seat = SeatOf(data);
        seat.owner->KeyboardEntered(seat, surface, keys->size > 0);
    },
    [](void* data, wl_keyboard*, uint32_t, wl_surface*) {
        WaylandSeat& seat = SeatOf(data);
        seat.owner->KeyboardLeft(seat);
    },
    [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
        WaylandSeat& seat = SeatOf(data);
        seat.owner->Key(seat, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    },
    [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
       uint32_t group) { SeatOf(data).keys.SetModifiers(depressed, latched, locked, group); },
    [](void*, wl_keyboard*, int32_t, int32_t) {}, // repeat: a held key ends the saver once
};

const wl_callback_listener WaylandListeners::holdCheck{
    [](void* data, wl_callback*, uint32_t) { Of(data)->HoldChecked(); },
};

const wl_callback_listener WaylandListeners::retireCheck{
    [](void* data, wl_callback*, uint32_t) {
        WaylandSaverSurface* owner = Of(data);
        Drop(owner->retireCheck_, wl_callback_destroy);
        owner->RetiredGone();
    },
};

const xdg_activation_token_v1_listener WaylandListeners::activationToken{
    [](void* data, xdg_activation_token_v1*, const char* token) { Of(data)->TokenGiven(token); },
};

const wl_callback_listener WaylandListeners::activationCheck{
    [](void* data, wl_callback*, uint32_t) { Of(data)->ActivationAnswered(); },
};

// ---- Setting up

std::unique_ptr<WaylandSaverSurface>
WaylandSaverSurface::Create(wl_display* display, const QString& title, SaverPictures pictures,
                            SaverSurfaceClient& client, std::unique_ptr<WaylandCurtain> curtain) {
    if (!display)
        display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandSaverSurface> surface(new WaylandSaverSurface(
        std::make_unique<WaylandConnection>(display), title, pictures, client));
    surface->curtain_ = std::move(curtain);
    if (!surface->SetUp())
        return nullptr;
    return surface;
}

bool WaylandSaverSurface::CanCover(wl_display* display) {
    struct Offered {
        bool compositor = false, subcompositor = false, shm = false, layerShell = false,
             wmBase = false, output = false;
    } offered;
    static const wl_registry_listener listener{
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            Offered& o = *static_cast<Offered*>(data);
            o.compositor |= Is(interface, wl_compositor_interface);
            o.subcompositor |= Is(interface, wl_subcompositor_interface);
            o.shm |= Is(interface, wl_shm_interface);
            o.layerShell |= Is(interface, zwlr_layer_shell_v1_interface);
            o.wmBase |= Is(interface, xdg_wm_base_interface);
            o.output |= Is(interface, wl_output_interface);
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    if (!display)
        return false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    // Whether an output reports a size only SetUp, binding it, can tell.
    return answered &&
           EnoughToCover(offered.compositor, offered.subcompositor, offered.shm, offered.layerShell,
                         offered.wmBase) &&
           offered.output;
}

WaylandSaverSurface::WaylandSaverSurface(std::unique_ptr<WaylandConnection> connection,
                                         const QString& title, SaverPictures pictures,
                                         SaverSurfaceClient& client)
    : connection_(std::move(connection)), title_(title), pictures_(pictures), client_(client),
      topTakenBack_(kRaiseBurst, kTopBackIntervalMs) {
    connection_->OnLost([this] {
        if (!hidden_)
            client_.SurfaceGone(); // the compositor went away: nothing will show the saver
    });
    keyboardDeadline_.setSingleShot(true);
    keyboardDeadline_.setInterval(kKeyboardDeadlineMs);
    connect(&keyboardDeadline_, &QTimer::timeout, this, [this] {
        if (KeyboardNeverCame(KeyboardHolds()))
            EndForLostInput();
    });
    topBackDeadline_.setSingleShot(true);
    topBackDeadline_.setInterval(kTopBackDeadlineMs);
    connect(&topBackDeadline_, &QTimer::timeout, this, [this] {
        if (takingTopBack_)
            EndForLostInput();
    });
    clock_.start();
}

// The globals, then what each output reports; false when the saver cannot be shown here.
bool WaylandSaverSurface::SetUp() {
    registry_ = wl_display_get_registry(connection_->Display());
    wl_registry_add_listener(registry_, &WaylandListeners::registry, this);
    if (!connection_->Roundtrip())
        return false;
    if (!EnoughToCover(compositor_, subcompositor_, shm_, layerShell_, wmBase_))
        return false;
    for (const auto& output : outputs_)
        WatchOutput(*output); // those announced before the output manager
    if (!connection_->Roundtrip())
        return false;
    UpdateArea();
    if (area_.Empty())
        return false;
    blacks_ = std::make_unique<WaylandBlacks>(shm_);
    pictureBuffers_ = std::make_unique<WaylandPictures>(shm_, compositor_);
    connection_->Serve();
    return true;
}

WaylandSaverSurface::~WaylandSaverSurface() {
    for (const auto& output : outputs_)
        ReleaseOutput(*output);
    pictureBuffers_.reset();
    blacks_.reset();
    Drop(holdCheck_, wl_callback_destroy);
    Drop(retireCheck_, wl_callback_destroy);
    Drop(token_, xdg_activation_token_v1_destroy);
    Drop(activationCheck_, wl_callback_destroy);
    RetiredGone();
    while (!seats_.empty())
        RemoveSeat(*seats_.back());
    Drop(outputManager_, zxdg_output_manager_v1_destroy);
    Drop(layerShell_, zwlr_layer_shell_v1_destroy);
    Drop(activation_, xdg_activation_v1_destroy);
    Drop(wmBase_, xdg_wm_base_destroy);
    Drop(shm_, wl_shm_destroy);
    Drop(subcompositor_, wl_subcompositor_destroy);
    Drop(compositor_, wl_compositor_destroy);
    Drop(registry_, wl_registry_destroy);
    connection_->Flush();
}

void WaylandSaverSurface::GlobalAdded(uint32_t name, const char* interface, uint32_t version) {
    if (Is(interface, wl_compositor_interface)) {
        compositor_ = Bind<wl_compositor>(registry_, name, &wl_compositor_interface, version,
                                          kCompositorVersion);
        compositorVersion_ = std::min(version, kCompositorVersion);
    } else if (Is(interface, wl_subcompositor_interface)) {
        subcompositor_ =
            Bind<wl_subcompositor>(registry_, name, &wl_subcompositor_interface, version, 1);
    } else if (Is(interface, wl_shm_interface)) {
        shm_ = Bind<wl_shm>(registry_, name, &wl_shm_interface, version, 1);
    } else if (Is(interface, zwlr_layer_shell_v1_interface)) {
        layerShell_ = Bind<zwlr_layer_shell_v1>(registry_, name, &zwlr_layer_shell_v1_interface,
                                                version, kLayerShellVersion);
    } else if (Is(interface, xdg_wm_base_interface)) {
        wmBase_ =
            Bind<xdg_wm_base>(registry_, name, &xdg_wm_base_interface, version, kWmBaseVersion);
        xdg_wm_base_add_listener(wmBase_, &WaylandListeners::wmBase, this);
    } else if (Is(interface, xdg_activation_v1_interface)) {
        activation_ = Bind<xdg_activation_v1>(registry_, name, &xdg_activation_v1_interface,
                                              version, kActivationVersion);
    } else if (Is(interface, zxdg_output_manager_v1_interface)) {
        outputManager_ = Bind<zxdg_output_manager_v1>(
            registry_, name, &zxdg_output_manager_v1_interface, version, kOutputManagerVersion);
    } else if (Is(interface, wl_output_interface)) {
        AddOutput(name, version);
    } else if (Is(interface, wl_seat_interface)) {
        AddSeat(name, version);
    }
}

void WaylandSaverSurface::GlobalRemoved(uint32_t name) {
    for (const auto& output : outputs_)
        if (output->name == name) {
            RemoveOutput(*output);
            return;
        }
    for (const auto& seat : seats_)
        if (seat->name == name) {
            RemoveSeat(*seat);
            return;
        }
}

void WaylandSaverSurface::AddOutput(uint32_t name, uint32_t version) {
    auto output = std::make_unique<WaylandOutput>();
    output->owner = this;
    output->name = name;
    output->output =
        Bind<wl_output>(registry_, name, &wl_output_interface, version, kOutputVersion);
    wl_output_add_listener(output->output, &WaylandListeners::output, output.get());
    WatchOutput(*output);
    outputs_.push_back(std::move(output));
}

// Its logical place and size come from xdg-output, where the compositor has it.
void WaylandSaverSurface::WatchOutput(WaylandOutput& output) {
    if (!outputManager_ || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(outputManager_, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &WaylandListeners::xdgOutput, &output);
}

void WaylandSaverSurface::OutputDone(WaylandOutput& output) {
    output.scale = SaneScale(output.pendingScale); // an absurd scale would ask for absurd buffers
    if (output.xdgOutput) {
        output.logical = output.pending;
    } else {
        // Its mode over its scale, turned as the output is.
        const bool turned = output.transform % 2 == 1; // 90 and 270 degrees, flipped or not
        const int w = turned ? output.modeHeight : output.modeWidth;
        const int h = turned ? output.modeWidth : output.modeHeight;
        output.logical = {output.fromMode.x, output.fromMode.y, w / output.scale, h / output.scale};
    }
    output.ready = !output.logical.Empty();
    if (!output.ready)
        return;
    if (Showing() && !output.background)
        Cover(output);
    UpdateArea();
}

void WaylandSaverSurface::RemoveOutput(WaylandOutput& output) {
    for (const auto& seat : seats_)
        if (seat->pointerOutput == &output)
            seat->pointerOutput = nullptr;
    ReleaseOutput(output);
    std::erase_if(outputs_, [&](const auto& o) { return o.get() == &output; });
    UpdateArea();
    LiftCurtainOnceCovered(); // it may have waited for that one
}

void WaylandSaverSurface::ReleaseOutput(WaylandOutput& output) {
    Uncover(output);
    Drop(output.xdgOutput, zxdg_output_v1_destroy);
    Drop(output.output, wl_output_release);
}

// ---- The surfaces over each output

void WaylandSaverSurface::Show() {
    if (shown_ || hidden_)
        return;
    shown_ = true;
    client_.SurfaceAreaChanged(QSize(area_.width, area_.height), monitors_);
    for (const auto& output : outputs_)
        if (output->ready)
            Cover(*output);
    LiftCurtainOnceCovered();
    connection_->Flush();
}

void WaylandSaverSurface::Cover(WaylandOutput& o) {
    o.background = wl_compositor_create_surface(compositor_);
    if (layerShell_) {
        o.layer = MakeOverlay(layerShell_, o.background, o.output);
        zwlr_layer_surface_v1_add_listener(o.layer, &WaylandListeners::layer, &o);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            o.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    } else {
        o.xdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, o.background);
        xdg_surface_add_listener(o.xdgSurface, &WaylandListeners::xdgSurface, &o);
        o.toplevel = xdg_surface_get_toplevel(o.xdgSurface);
        xdg_toplevel_add_listener(o.toplevel, &WaylandListeners::toplevel, &o);
        xdg_toplevel_set_title(o.toplevel, title_.toUtf8().constData());
        xdg_toplevel_set_app_id(o.toplevel,
                                QCoreApplication::applicationName().toUtf8().constData());
        xdg_toplevel_set_fullscreen(o.toplevel, o.output);
    }
    // The first commit carries no buffer; the compositor answers with the size to draw at.
    wl_surface_commit(o.background);
}

void WaylandSaverSurface::Configured(WaylandOutput& o, int width, int height) {
    if (hidden_ || !o.background || width <= 0 || height <= 0)
        return;
    const bool resized =
        width != o.width || height != o.height || o.scale != o.blackScale || !o.mapped;
    o.width = width;
    o.height = height;
    if (resized) {
        // The window is the output's black, not the box around it and the sprite's picture,
        // which may lie partly beyond it (the part another output shows).
        if (o.xdgSurface)
            xdg_surface_set_window_geometry(o.xdgSurface, 0, 0, width, height);
        wl_region* opaque = wl_compositor_create_region(compositor_);
        wl_region_add(opaque, 0, 0, width, height);
        wl_surface_set_opaque_region(o.background, opaque);
        wl_region_destroy(opaque);
        wl_buffer* before = o.fullBlack;
        o.fullBlack = blacks_->Take(width * o.scale, height * o.scale);
        if (before)
            blacks_->GiveBack(before);
        o.blackScale = o.scale;
        wl_surface_set_buffer_scale(o.background, o.scale);
        wl_surface_attach(o.background, o.fullBlack, 0, 0);
        DamageWhole(o.background, compositorVersion_);
    }
    wl_surface_commit(o.background);
    if (!o.sprite) {
        o.sprite = wl_compositor_create_surface(compositor_);
        // Input over the picture reaches the output's own surface, where it is told apart.
        wl_region* none = wl_compositor_create_region(compositor_);
        wl_surface_set_input_region(o.sprite, none);
        wl_region_destroy(none);
        o.subsurface = wl_subcompositor_get_subsurface(subcompositor_, o.sprite, o.background);
        o.spriteSurfaceScale = 1;
    }
    if (!o.mapped)
        keyboardDeadline_.start(); // counted from the last output's surface to appear
    o.mapped = true;
    LiftCurtainOnceCovered();
    SchedulePresent();
}

// In the same batch of requests as the last output's own black: the compositor draws no frame
// without either.
void WaylandSaverSurface::LiftCurtainOnceCovered() {
    if (!curtain_ || !shown_)
        return; // before the surface is shown, the curtain is all that covers the outputs
    for (const auto& output : outputs_)
        if (output->background && !output->mapped)
            return;
    curtain_.reset();
}

void WaylandSaverSurface::Uncover(WaylandOutput& o) {
    // A keyboard on a surface that goes is on none of ours: the compositor will say where it is
    // now, if on ours again.
    for (const auto& seat : seats_) {
        if (o.background && seat->keyboardOn == o.background)
            KeyboardLeft(*seat);
        if (seat->keyboardWasOn == o.background)
            seat->keyboardWasOn = nullptr;
    }
    if (tokenFor_ == o.background)
        tokenFor_ = nullptr;
    Activated(o, false);
    Drop(o.subsurface, wl_subsurface_destroy);
    Drop(o.sprite, wl_surface_destroy);
    if (pictureBuffers_)
        pictureBuffers_->Replaced(o.spriteBuffer);
    o.spriteBuffer = nullptr;
    Drop(o.layer, zwlr_layer_surface_v1_destroy);
    Drop(o.toplevel, xdg_toplevel_destroy);
    Drop(o.xdgSurface, xdg_surface_destroy);
    Retire(o.background);
    if (o.fullBlack)
        blacks_->GiveBack(o.fullBlack);
    o.fullBlack = nullptr;
    o.mapped = false;
    o.width = o.height = o.blackScale = 0;
    o.spriteShown = nullptr;
    o.spriteX = o.spriteY = INT_MIN;
}

// An output's surface is destroyed once the compositor has sent what it still had to say about
// it (the keyboard's or the pointer's leave): libwayland loses track of a surface destroyed while
// such an event waits in its queue, and never frees it.
void WaylandSaverSurface::Retire(wl_surface*& surface) {
    if (!surface)
        return;
    retired_.push_back(surface);
    surface = nullptr;
    if (!retireCheck_) {
        retireCheck_ = wl_display_sync(connection_->Display());
        wl_callback_add_listener(retireCheck_, &WaylandListeners::retireCheck, this);
    }
}

void WaylandSaverSurface::RetiredGone() {
    for (wl_surface* surface : retired_)
        wl_surface_destroy(surface);
    retired_.clear();
}

void WaylandSaverSurface::UpdateArea() {
    std::vector<LayoutRect> rects;
    for (const auto& output : outputs_)
        if (output->ready)
            rects.push_back(output->logical);
    const LayoutRect area = AreaOfOutputs(rects);
    if (area.Empty())
        return; // with no output left, the sprite keeps the area it had
    // Each output where it lies in the area: outputs of different sizes leave parts unseen.
    std::vector<QRect> monitors;
    for (const LayoutRect& r : rects)
        if (!r.Empty())
            monitors.emplace_back(r.x - area.x, r.y - area.y, r.width, r.height);
    if (area == area_ && monitors == monitors_)
        return;
    area_ = area;
    monitors_ = std::move(monitors);
    if (Showing()) {
        client_.SurfaceAreaChanged(QSize(area_.width, area_.height), monitors_);
        SchedulePresent();
    }
}

void WaylandSaverSurface::Hide() {
    if (hidden_)
        return;
    hidden_ = true;
    for (const auto& output : outputs_)
        Uncover(*output);
    curtain_.reset();
    connection_->Flush();
}

// ---- The sprite

void WaylandSaverSurface::PicturesChanged() {
    SchedulePresent();
}

void WaylandSaverSurface::SchedulePresent() {
    if (Showing())
        present_.Schedule();
}

void WaylandSaverSurface::Present() {
    if (hidden_)
        return;
    const SaverPicture* shown = ShownPicture(pictures_);
    LayoutRect sprite;
    if (shown) {
        const QRect r = shown->Bounds();
        sprite = {area_.x + r.x(), area_.y + r.y(), r.width(), r.height()};
    }
    for (const auto& output : outputs_)
        PresentOn(*output, shown, sprite);
    connection_->Flush();
}

void WaylandSaverSurface::PresentOn(WaylandOutput& o, const SaverPicture* shown,
                                    const LayoutRect& sprite) {
    if (!o.mapped || !o.sprite)
        return;
    const std::optional<SpritePart> part =
        shown ? SpritePartOn(WindowPlace(o), sprite) : std::nullopt;
    if (!part) {
        if (!o.spriteShown)
            return;
        wl_surface_attach(o.sprite, nullptr, 0, 0); // nothing of it on this surface
        wl_surface_commit(o.sprite);
        wl_surface_commit(o.background);
        pictureBuffers_->Replaced(o.spriteBuffer);
        o.spriteBuffer = nullptr;
        o.spriteShown = nullptr;
        return;
    }
    bool changed = false;
    wl_buffer* replaced = nullptr;
    if (part->onOutput.x != o.spriteX || part->onOutput.y != o.spriteY) {
        wl_subsurface_set_position(o.subsurface, part->onOutput.x, part->onOutput.y);
        o.spriteX = part->onOutput.x;
        o.spriteY = part->onOutput.y;
        changed = true;
    }
    if (shown != o.spriteShown || part->ofPicture != o.spriteCut || o.scale != o.spriteScale) {
        wl_buffer* buffer = pictureBuffers_->BufferFor(shown, o.scale, part->ofPicture);
        if (!buffer)
            return;
        if (o.scale != o.spriteSurfaceScale) { // a request less a tick
            wl_surface_set_buffer_scale(o.sprite, o.scale);
            o.spriteSurfaceScale = o.scale;
        }
        wl_surface_attach(o.sprite, buffer, 0, 0);
        DamageWhole(o.sprite, compositorVersion_);
        replaced = o.spriteBuffer;
        o.spriteBuffer = buffer;
        o.spriteShown = shown;
        o.spriteCut = part->ofPicture;
        o.spriteScale = o.scale;
        wl_surface_commit(o.sprite);
        changed = true;
    }
    if (!changed)
        return;
    // A subsurface's picture and place take effect with its parent's commit: both at once.
    wl_surface_commit(o.background);
    pictureBuffers_->Replaced(replaced);
}

LayoutRect WaylandSaverSurface::WindowPlace(const WaylandOutput& o) const {
    if (!o.mapped)
        return o.logical;
    return WindowOnOutput(o.logical, area_, o.width, o.height);
}

// ---- Input

void WaylandSaverSurface::AddSeat(uint32_t name, uint32_t version) {
    auto seat = std::make_unique<WaylandSeat>();
    seat->owner = this;
    seat->name = name;
    seat->seat = Bind<wl_seat>(registry_, name, &wl_seat_interface, version, kSeatVersion);
    wl_seat_add_listener(seat->seat, &WaylandListeners::seat, seat.get());
    seats_.push_back(std::move(seat));
}

void WaylandSaverSurface::RemoveSeat(WaylandSeat& seat) {
    Drop(seat.pointer, wl_pointer_release);
    Drop(seat.keyboard, wl_keyboard_release);
    Drop(seat.seat, wl_seat_release);
    std::erase_if(seats_, [&](const auto& s) { return s.get() == &seat; });
}

void WaylandSaverSurface::SeatCapabilities(WaylandSeat& seat, uint32_t capabilities) {
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !seat.pointer) {
        seat.pointer = wl_seat_get_pointer(seat.seat);
        wl_pointer_add_listener(seat.pointer, &WaylandListeners::pointer, &seat);
    } else if (!pointer && seat.pointer) {
        Drop(seat.pointer, wl_pointer_release);
        seat.pointerOutput = nullptr;
    }
    if (keyboard && !seat.keyboard) {
        seat.keyboard = wl_seat_get_keyboard(seat.seat);
        wl_keyboard_add_listener(seat.keyboard, &WaylandListeners::keyboard, &seat);
    } else if (!keyboard && seat.keyboard) {
        Drop(seat.keyboard, wl_keyboard_release);
        seat.keyboardOn = nullptr;
        seat.keyboardCame = false; // gone with it: it types into nothing
    }
}

void WaylandSaverSurface::PointerEntered(WaylandSeat& seat, uint32_t serial, wl_surface* surface,
                                         double x, double y) {
    // No pointer over the saver, from the first moment on.
    wl_pointer_set_cursor(seat.pointer, serial, nullptr, 0, 0);
    seat.pointerOutput = nullptr;
    for (const auto& output : outputs_)
        if (output->background == surface)
            seat.pointerOutput = output.get();
    seat.pointerX = x;
    seat.pointerY = y;
    // The pointer over the saver when it appears has not moved: the first report comes with
    // the first movement. Entering another output's surface later is a movement, though.
    if (seat.pointerEnteredBefore && seat.pointerOutput && Showing())
        client_.SurfaceMove(MouseShift(seat), AreaPoint(seat));
    seat.pointerEnteredBefore = true;
}

QPoint WaylandSaverSurface::AreaPoint(const WaylandSeat& seat) const {
    const LayoutRect o = WindowPlace(*seat.pointerOutput);
    return {o.x - area_.x + static_cast<int>(std::floor(seat.pointerX)),
            o.y - area_.y + static_cast<int>(std::floor(seat.pointerY))};
}

TShiftState WaylandSaverSurface::MouseShift(const WaylandSeat& seat) const {
    return ShiftStateOf(seat.keys.Held(), seat.buttonsHeld);
}

void WaylandSaverSurface::PointerMoved(WaylandSeat& seat, double x, double y) {
    seat.pointerX = x;
    seat.pointerY = y;
    if (seat.pointerOutput && Showing())
        client_.SurfaceMove(MouseShift(seat), AreaPoint(seat));
}

void WaylandSaverSurface::PointerButton(WaylandSeat& seat, uint32_t button, bool pressed) {
    TMouseButton which = TMouseButton::mbExtra;
    switch (button) {
    case BTN_LEFT:
        which = TMouseButton::mbLeft;
        break;
    case BTN_RIGHT:
        which = TMouseButton::mbRight;
        break;
    case BTN_MIDDLE:
        which = TMouseButton::mbMiddle;
        break;
    default:
        break;
    }
    seat.buttonsHeld.Set(which, pressed);
    if (!pressed)
        return;
    if (seat.pointerOutput && Showing())
        client_.SurfacePress(which, MouseShift(seat), AreaPoint(seat));
}

// A turn of the wheel counts as a button press, as it does under X.
void WaylandSaverSurface::PointerWheel(WaylandSeat& seat) {
    if (seat.pointerOutput && Showing())
        client_.SurfacePress(TMouseButton::mbExtra, MouseShift(seat), AreaPoint(seat));
}

void WaylandSaverSurface::Key(WaylandSeat& seat, uint32_t key, bool pressed) {
    if (!pressed || !Showing())
        return;
    const uint32_t keysym = seat.keys.Keysym(key);
    const KeyModifiers held = seat.keys.Held();
    client_.SurfaceKey(QtKeyOfKeysym(keysym), ShiftStateOf(held), IsPlainTab(keysym, held));
}

// ---- Keeping input from the windows under the saver

void WaylandSaverSurface::KeyboardEntered(WaylandSeat& seat, wl_surface* surface, bool keysHeld) {
    seat.keyboardOn = surface; // only ever one of ours; null when it went meanwhile
    seat.keyboardCame |= surface != nullptr;
    if (surface)
        seat.keyboardWasOn = surface;
    if (!takingTopBack_)
        return;
    // Keys held as the keyboard comes back were pressed while another window had it: someone is
    // at the keyboard, and what they typed went there. They see it at once.
    if (surface && keysHeld) {
        EndForLostInput();
        return;
    }
    CheckHold();
}

void WaylandSaverSurface::KeyboardLeft(WaylandSeat& seat) {
    seat.keyboardOn = nullptr;
    CheckHold();
}

void WaylandSaverSurface::Activated(WaylandOutput& output, bool activated) {
    if (activated == output.activated)
        return;
    output.activated = activated;
    topHad_ |= activated;
    if (!activated || takingTopBack_)
        CheckHold();
}

// Judged once the compositor has answered a round trip: by then it has sent the rest of the
// change (the enter that follows a leave, the window activated after another).
void WaylandSaverSurface::CheckHold() {
    if (!Showing())
        return;
    if (holdCheck_) {
        holdChangedSinceCheck_ = true;
        return;
    }
    holdChangedSinceCheck_ = false;
    holdCheck_ = wl_display_sync(connection_->Display());
    wl_callback_add_listener(holdCheck_, &WaylandListeners::holdCheck, this);
    connection_->Flush();
}

void WaylandSaverSurface::HoldChecked() {
    Drop(holdCheck_, wl_callback_destroy);
    if (!Showing())
        return;
    if (holdChangedSinceCheck_) {
        CheckHold(); // more came meanwhile, which may not be complete yet
        return;
    }
    TopHold top{.tracked = !layerShell_, .had = topHad_, .has = false};
    for (const auto& output : outputs_)
        top.has |= output->activated;
    if (!InputHoldLost(KeyboardHolds(), top)) {
        keyboardAskedBack_ = false;
        TopTakenBack();
        return;
    }
    if (layerShell_ && !keyboardAskedBack_) {
        AskKeyboardBack();
        return;
    }
    if (!layerShell_ && activation_) {
        TakeTopBack();
        return;
    }
    EndForLostInput();
}

// The layer shell gives the keyboard to the saver's overlays by right: a compositor that moved
// it elsewhere when one of them went (its output was removed) gives it back when asked once
// more. Asked once per loss, so as not to fight one that gave it to another overlay.
void WaylandSaverSurface::AskKeyboardBack() {
    keyboardAskedBack_ = true;
    for (const auto& output : outputs_)
        if (output->layer && output->mapped) {
            zwlr_layer_surface_v1_set_keyboard_interactivity(
                output->layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
            wl_surface_commit(output->background);
        }
    CheckHold();
}

// A full-screen window of the saver's asks to be activated, as a window the user turns to does:
// the compositor raises it and gives it the keyboard. Taken back a few times at once, then no
// more often than the budget allows: a window that takes the top back each time (another saver,
// a locker) is not fought, the saver ends instead.
void WaylandSaverSurface::TakeTopBack() {
    if (takingTopBack_)
        return; // the request made answers, or its deadline ends the saver
    const ActivationTarget target = ActivationTargetNow();
    if (!target.surface || topTakenBack_.WaitForRaise(clock_.elapsed()) != 0) {
        EndForLostInput();
        return;
    }
    takingTopBack_ = true;
    topBackDeadline_.start();
    tokenFor_ = target.surface;
    token_ = xdg_activation_v1_get_activation_token(activation_);
    xdg_activation_token_v1_add_listener(token_, &WaylandListeners::activationToken, this);
    if (target.seat)
        xdg_activation_token_v1_set_serial(token_, kNoUserAction, target.seat);
    xdg_activation_token_v1_set_surface(token_, target.surface);
    xdg_activation_token_v1_commit(token_);
    connection_->Flush();
}

void WaylandSaverSurface::TokenGiven(const char* token) {
    Drop(token_, xdg_activation_token_v1_destroy);
    if (!takingTopBack_ || !tokenFor_ || !Showing())
        return;
    xdg_activation_v1_activate(activation_, token, tokenFor_);
    // A compositor that activates the window gives it the keyboard before it answers the round
    // trip; one that has not refused (it may only have marked the window as wanting attention).
    Drop(activationCheck_, wl_callback_destroy);
    activationCheck_ = wl_display_sync(connection_->Display());
    wl_callback_add_listener(activationCheck_, &WaylandListeners::activationCheck, this);
    connection_->Flush();
}

void WaylandSaverSurface::ActivationAnswered() {
    Drop(activationCheck_, wl_callback_destroy);
    if (!takingTopBack_ || !Showing())
        return;
    const std::vector<KeyboardHold> keyboards = KeyboardHolds();
    if (InputHoldLost(keyboards, TopHold{}))
        EndForLostInput(); // refused: the keyboard stays with the other window
}

void WaylandSaverSurface::TopTakenBack() {
    takingTopBack_ = false;
    topBackDeadline_.stop();
}

// The saver's surface under a seat's pointer (the one a compositor most readily lets it
// activate), else the one that had the keyboard, else the first output's.
WaylandSaverSurface::ActivationTarget WaylandSaverSurface::ActivationTargetNow() const {
    for (const auto& seat : seats_)
        if (seat->pointerOutput && seat->pointerOutput->mapped && seat->pointerOutput->background)
            return {seat->seat, seat->pointerOutput->background};
    for (const auto& seat : seats_)
        if (seat->keyboardWasOn)
            return {seat->seat, seat->keyboardWasOn};
    wl_seat* seat = seats_.empty() ? nullptr : seats_.front()->seat;
    for (const auto& output : outputs_)
        if (output->mapped && output->background)
            return {seat, output->background};
    return {};
}

std::vector<KeyboardHold> WaylandSaverSurface::KeyboardHolds() const {
    std::vector<KeyboardHold> keyboards;
    for (const auto& seat : seats_)
        if (seat->keyboard)
            keyboards.push_back({seat->keyboardCame, seat->keyboardOn != nullptr});
    return keyboards;
}

// The saver cannot take the keyboard or the top back without fighting the window that has
// them; it ends as it would on input, before a key goes where no one sees it.
void WaylandSaverSurface::EndForLostInput() {
    if (!Showing())
        return;
    QTimer::singleShot(0, this, [this] {
        if (Showing())
            client_.SurfaceGone();
    });
}
