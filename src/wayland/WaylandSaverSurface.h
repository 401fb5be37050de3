#pragma once
// The saver's surface in a Wayland session, as a client of the compositor on a connection of
// its own. Each output gets a black surface of its own: a layer surface in the overlay layer
// with all keyboard input where the compositor has the layer shell (above every window and
// panel), else a full-screen top-level window. The sprite's picture is a subsurface of each
// output's surface that the sprite overlaps, showing the part that lies on it, so that the one
// sprite moves over the box around all outputs. Outputs that come, go or change size while it
// runs are followed. Every seat is heard; the pointer is hidden on every entry. When another
// window takes the keyboard (or, from a full-screen window, the top), the saver takes it back:
// from the layer shell by asking for the keyboard once more, from full-screen windows by
// activating its own (xdg-activation). Where it cannot, it ends as it would on input: the next
// key would type into a window that no one sees.

#include "CoalescedCall.h"
#include "OutputLayout.h"
#include "RaiseBudget.h"
#include "SaverSurface.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_callback;
struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_subcompositor;
struct wl_surface;
struct xdg_activation_token_v1;
struct xdg_activation_v1;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
class WaylandConnection;
class WaylandCurtain;
class WaylandBlacks;
class WaylandPictures;
struct WaylandOutput;
struct WaylandSeat;
struct KeyboardHold;

class WaylandSaverSurface : public QObject, public SaverSurface {
public:
    // On `display`, which it takes over; without one, on a connection it opens. Null when there
    // is no compositor to talk to, it offers no way to cover an output, or it has no output.
    // `curtain`, the black put up on `display` before Qt started, goes once the surface's own
    // black is on every output (or with the surface, or at once when there is none).
    static std::unique_ptr<WaylandSaverSurface>
    Create(wl_display* display, const QString& title, SaverPictures pictures,
           SaverSurfaceClient& client, std::unique_ptr<WaylandCurtain> curtain = nullptr);
    // Whether the compositor on `display` offers what Create needs and has an output, asked
    // before Qt starts; binds nothing.
    static bool CanCover(wl_display* display);
    ~WaylandSaverSurface() override;

    void Show() override;
    void Hide() override;
    void PicturesChanged() override;
    bool DrawsPictures() const override { return true; }

private:
    friend struct WaylandListeners;

    WaylandSaverSurface(std::unique_ptr<WaylandConnection> connection, const QString& title,
                        SaverPictures pictures, SaverSurfaceClient& client);
    bool SetUp();
    bool Showing() const { return shown_ && !hidden_; } // shown, and not hidden since

    // The compositor's globals.
    void GlobalAdded(uint32_t name, const char* interface, uint32_t version);
    void GlobalRemoved(uint32_t name);
    void AddOutput(uint32_t name, uint32_t version);
    void WatchOutput(WaylandOutput& output);
    void OutputDone(WaylandOutput& output);
    void RemoveOutput(WaylandOutput& output);
    void ReleaseOutput(WaylandOutput& output); // its surfaces and its objects

    // Each output's surfaces.
    void Cover(WaylandOutput& output);
    void Configured(WaylandOutput& output, int width, int height);
    void Uncover(WaylandOutput& output);
    void LiftCurtainOnceCovered();
    void Retire(wl_surface*& surface);
    void RetiredGone();
    void UpdateArea();

    // The sprite.
    void SchedulePresent();
    void Present();
    void PresentOn(WaylandOutput& output, const SaverPicture* shown, const LayoutRect& sprite);
    // Where the output's surface lies in the layout, as big as the compositor made it.
    LayoutRect WindowPlace(const WaylandOutput& output) const;

    // Input, from each seat.
    void AddSeat(uint32_t name, uint32_t version);
    void RemoveSeat(WaylandSeat& seat);
    void SeatCapabilities(WaylandSeat& seat, uint32_t capabilities);
    void PointerEntered(WaylandSeat& seat, uint32_t serial, wl_surface* surface, double x,
                        double y);
    void PointerMoved(WaylandSeat& seat, double x, double y);
    void PointerButton(WaylandSeat& seat, uint32_t button, bool pressed);
    void PointerWheel(WaylandSeat& seat);
    void Key(WaylandSeat& seat, uint32_t key, bool pressed);
    QPoint AreaPoint(const WaylandSeat& seat) const;
    TShiftState MouseShift(const WaylandSeat& seat) const;

    // Whether the saver still keeps input from the windows under it.
    void KeyboardEntered(WaylandSeat& seat, wl_surface* surface, bool keysHeld);
    void KeyboardLeft(WaylandSeat& seat);
    void Activated(WaylandOutput& output, bool activated);
    void CheckHold();
    void HoldChecked();
    void AskKeyboardBack();
    struct ActivationTarget {
        wl_seat* seat = nullptr;
        wl_surface* surface = nullptr;
    };
    void TakeTopBack();
    void TokenGiven(const char* token);
    void ActivationAnswered();
    void TopTakenBack();
    ActivationTarget ActivationTargetNow() const;
    void EndForLostInput();
    std::vector<KeyboardHold> KeyboardHolds() const; // of the seats that have a keyboard

    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<WaylandCurtain> curtain_; // on connection_, so it goes before that
    QString title_;
    SaverPictures pictures_;
    SaverSurfaceClient& client_;

    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    uint32_t compositorVersion_ = 0;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zxdg_output_manager_v1* outputManager_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
    std::vector<std::unique_ptr<WaylandSeat>> seats_;

    std::vector<std::unique_ptr<WaylandOutput>> outputs_;
    LayoutRect area_;
    std::vector<QRect> monitors_; // each output in the area's pixels
    std::unique_ptr<WaylandBlacks> blacks_;
    std::unique_ptr<WaylandPictures> pictureBuffers_;

    // A change of the keyboard's place or of the top is judged once the compositor has sent
    // all of it (a move between two of the saver's windows is a leave, then an enter).
    wl_callback* holdCheck_ = nullptr;
    bool holdChangedSinceCheck_ = false;
    bool topHad_ = false;
    bool keyboardAskedBack_ = false; // since the hold was last found whole

    // Taking the top back by activating one of the saver's full-screen windows: one request at a
    // time, ending the saver when the compositor does not answer with the keyboard in time.
    xdg_activation_token_v1* token_ = nullptr;
    wl_callback* activationCheck_ = nullptr;
    wl_surface* tokenFor_ = nullptr; // the surface to activate with it
    bool takingTopBack_ = false;
    QTimer topBackDeadline_;
    RaiseBudget topTakenBack_;
    QElapsedTimer clock_;

    std::vector<wl_surface*> retired_; // unmapped, destroyed when retireCheck_ is answered
    wl_callback* retireCheck_ = nullptr;
    QTimer keyboardDeadline_;

    bool shown_ = false;
    bool hidden_ = false;
    CoalescedCall present_{[this] { Present(); }};
};
