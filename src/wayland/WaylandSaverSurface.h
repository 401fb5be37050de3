#pragma once
// The saver's surface in a Wayland session, on the program's one client of the compositor
// (WaylandClient): each output covered (WaylandCover), the sprite's picture as a subsurface of
// each output's surface that the sprite overlaps, showing the part that lies on it, so that the
// one sprite moves over the box around all outputs. Outputs that come, go or change size while
// it runs are followed. Every seat is heard; the pointer is hidden on every entry. When another
// window takes the keyboard (or, from a full-screen window, the top), the saver takes it back:
// from the layer shell by asking for the keyboard once more, from full-screen windows by
// activating its own (xdg-activation). Where it cannot, it ends as it would on input: the next
// key would type into a window that no one sees.

#include "CoalescedCall.h"
#include "OutputLayout.h"
#include "RaiseBudget.h"
#include "SaverSurface.h"
#include "WaylandClient.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_callback;
struct wl_display;
struct wl_seat;
struct wl_surface;
struct xdg_activation_token_v1;
class WaylandClient;
class WaylandConnection;
class WaylandPictures;
struct WaylandOutput;
struct WaylandSeat;
struct KeyboardHold;

class WaylandSaverSurface : public QObject, public SaverSurface, private WaylandEvents {
public:
    // On `display`, which it takes over, and `client` on it, which the start made (its curtain,
    // if down, goes once the surface's own black is on every output, or with the surface, or at
    // once when there is none); without them, on a connection and a client of its own. Null,
    // with why in `refusal`, when there is no compositor to talk to, it does not answer, it
    // offers no way to cover an output, or no output has a size.
    static std::unique_ptr<WaylandSaverSurface>
    Create(wl_display* display, std::unique_ptr<WaylandClient> client, const QString& title,
           SaverPictures pictures, SaverSurfaceClient& surfaceClient, std::string& refusal);
    ~WaylandSaverSurface() override;

    void Show() override;
    void Hide() override;
    void PicturesChanged() override;
    bool DrawsPictures() const override { return true; }

private:
    WaylandSaverSurface(std::unique_ptr<WaylandConnection> connection,
                        std::unique_ptr<WaylandClient> wayland, const QString& title,
                        SaverPictures pictures, SaverSurfaceClient& client);
    bool Showing() const { return shown_ && !hidden_; } // shown, and not hidden since

    // The outputs, and the saver's surfaces over each.
    void OutputChanged(WaylandOutput& output) override;
    void OutputGoing(WaylandOutput& output) override;
    void OutputGone() override;
    void Cover(WaylandOutput& output);
    void CoverConfigured(WaylandOutput& output, int width, int height) override;
    void CoverClosed(WaylandOutput& output) override { Uncover(output); }
    void CoverCloseAsked() override;
    void Uncover(WaylandOutput& output);
    void LiftCurtainOnceCovered();
    void UpdateArea();

    // The sprite.
    void SchedulePresent();
    void Present();
    void PresentOn(WaylandOutput& output, const SaverPicture* shown, const LayoutRect& sprite);
    // Where the output's surface lies in the layout, as big as the compositor made it.
    LayoutRect WindowPlace(const WaylandOutput& output) const;

    // Input, from each seat.
    void SeatAdded(uint32_t name, uint32_t version) override;
    void SeatRemoved(uint32_t name) override;
    void PointerEntered(WaylandSeat& seat, uint32_t serial, wl_surface* surface, double x,
                        double y) override;
    void PointerMoved(WaylandSeat& seat) override;
    void PointerButton(WaylandSeat& seat, uint32_t button, bool pressed) override;
    void PointerWheel(WaylandSeat& seat) override;
    void Key(WaylandSeat& seat, uint32_t key, bool pressed) override;
    WaylandOutput* PointerOutput(const WaylandSeat& seat) const; // null off the saver's outputs
    QPoint AreaPoint(const WaylandSeat& seat, const WaylandOutput& output) const;
    TShiftState MouseShift(const WaylandSeat& seat) const;

    // Whether the saver still keeps input from the windows under it.
    void KeyboardEntered(WaylandSeat& seat, wl_surface* surface, bool keysHeld) override;
    void KeyboardLeft(WaylandSeat& seat) override;
    void CoverActivated(WaylandOutput& output, bool activated) override;
    void CheckHold();

public: // for the protocol's callbacks
    void HoldChecked();
    void TokenGiven(const char* token);
    void ActivationAnswered();

private:
    void AskKeyboardBack();
    struct ActivationTarget {
        wl_seat* seat = nullptr;
        wl_surface* surface = nullptr;
    };
    void TakeTopBack();
    void TopTakenBack();
    ActivationTarget ActivationTargetNow() const;
    void EndForLostInput();
    std::vector<KeyboardHold> KeyboardHolds() const; // of the seats that have a keyboard

    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<WaylandClient> wayland_; // on connection_, so it goes before that
    std::string title_;
    std::string appId_;
    SaverPictures pictures_;
    SaverSurfaceClient& client_;

    std::vector<std::unique_ptr<WaylandSeat>> seats_;
    LayoutRect area_;
    std::vector<QRect> monitors_; // each output in the area's pixels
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

    QTimer keyboardDeadline_;

    bool shown_ = false;
    bool hidden_ = false;
    CoalescedCall present_{[this] { Present(); }};
};
