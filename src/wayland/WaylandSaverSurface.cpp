#include "WaylandSaverSurface.h"

#include "InputHold.h"
#include "KeysymKey.h"
#include "ScreenScale.h"
#include "WaylandConnection.h"
#include "WaylandCover.h"
#include "WaylandCurtain.h"
#include "WaylandGlobals.h"
#include "WaylandOutput.h"
#include "WaylandPictures.h"
#include "WaylandSeat.h"

#include <QCoreApplication>
#include <QTimer>

#include <wayland-client.h>
#include <xdg-activation-v1-client-protocol.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

// A compositor gives the keyboard to a window as it maps it; one that has not given it to the
// saver by then lets keys type into a window under it.
constexpr int kKeyboardDeadlineMs = 5000;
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

WaylandSaverSurface& SurfaceOf(void* data) {
    return *static_cast<WaylandSaverSurface*>(data);
}

void HoldChecked(void* data, wl_callback*, uint32_t) {
    SurfaceOf(data).HoldChecked();
}

const wl_callback_listener kHoldCheck{
    .done = HoldChecked,
};

void TokenGiven(void* data, xdg_activation_token_v1*, const char* token) {
    SurfaceOf(data).TokenGiven(token);
}

const xdg_activation_token_v1_listener kActivationToken{
    .done = TokenGiven,
};

void ActivationAnswered(void* data, wl_callback*, uint32_t) {
    SurfaceOf(data).ActivationAnswered();
}

const wl_callback_listener kActivationCheck{
    .done = ActivationAnswered,
};

} // namespace

// ---- Setting up

std::unique_ptr<WaylandSaverSurface>
WaylandSaverSurface::Create(wl_display* display, std::unique_ptr<WaylandClient> client,
                            const QString& title, SaverPictures pictures,
                            SaverSurfaceClient& surfaceClient, std::string& refusal) {
    if (!display) {
        client.reset(); // it was on no connection of ours
        display = wl_display_connect(nullptr);
    }
    if (!display) {
        refusal = "no Wayland compositor to connect to";
        return nullptr;
    }
    auto connection = std::make_unique<WaylandConnection>(display);
    // Declared after the connection, so that on a refusal it goes first.
    std::unique_ptr<WaylandClient> wayland =
        client ? std::move(client) : WaylandClient::Connect(display);
    if (!wayland) {
        refusal = "the Wayland compositor did not answer";
        return nullptr;
    }
    if (!EnoughToCover(wayland->compositor, wayland->subcompositor, wayland->shm,
                       wayland->layerShell, wayland->wmBase)) {
        refusal = "the Wayland compositor offers no way to cover an output (surfaces, "
                  "subsurfaces, shared memory, and the layer shell or xdg-shell)";
        return nullptr;
    }
    std::unique_ptr<WaylandSaverSurface> surface(new WaylandSaverSurface(
        std::move(connection), std::move(wayland), title, pictures, surfaceClient));
    surface->UpdateArea();
    if (surface->area_.Empty()) {
        refusal = "no output of the Wayland compositor has a size";
        return nullptr;
    }
    surface->connection_->Serve();
    return surface;
}

WaylandSaverSurface::WaylandSaverSurface(std::unique_ptr<WaylandConnection> connection,
                                         std::unique_ptr<WaylandClient> wayland,
                                         const QString& title, SaverPictures pictures,
                                         SaverSurfaceClient& client)
    : connection_(std::move(connection)), wayland_(std::move(wayland)), title_(title.toStdString()),
      appId_(QCoreApplication::applicationName().toStdString()), pictures_(pictures),
      client_(client), topTakenBack_(kRaiseBurst, kTopBackIntervalMs) {
    wayland_->Listen(this);
    pictureBuffers_ = std::make_unique<WaylandPictures>(wayland_->shm, wayland_->compositor);
    connection_->OnLost([this] {
        if (!hidden_)
            client_.SurfaceLost(); // the compositor went away: nothing will show the saver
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

WaylandSaverSurface::~WaylandSaverSurface() {
    for (const auto& output : wayland_->outputs)
        Uncover(*output);
    pictureBuffers_.reset();
    Drop(holdCheck_, wl_callback_destroy);
    Drop(token_, xdg_activation_token_v1_destroy);
    Drop(activationCheck_, wl_callback_destroy);
    seats_.clear();
    wayland_.reset();
    connection_->Flush();
}

// ---- The outputs, and the surfaces over each

void WaylandSaverSurface::OutputChanged(WaylandOutput& output) {
    if (Showing() && !output.cover)
        Cover(output);
    UpdateArea();
}

void WaylandSaverSurface::OutputGoing(WaylandOutput& output) {
    Uncover(output);
}

void WaylandSaverSurface::OutputGone() {
    UpdateArea();
    LiftCurtainOnceCovered(); // it may have waited for that one
}

void WaylandSaverSurface::Show() {
    if (shown_ || hidden_)
        return;
    shown_ = true;
    client_.SurfaceAreaChanged(QSize(area_.width, area_.height), monitors_);
    for (const auto& output : wayland_->outputs)
        if (output->ready)
            Cover(*output);
    LiftCurtainOnceCovered();
    connection_->Flush();
}

void WaylandSaverSurface::Cover(WaylandOutput& output) {
    output.cover = std::make_unique<WaylandCover>(*wayland_, output, output.output, output.logical,
                                                  title_, appId_);
}

void WaylandSaverSurface::CoverConfigured(WaylandOutput& o, int width, int height) {
    if (hidden_ || !o.cover || width <= 0 || height <= 0)
        return;
    if (o.cover->Configure(width, height, o.scale))
        keyboardDeadline_.start(); // counted from the last output's surface to appear
    LiftCurtainOnceCovered();
    SchedulePresent();
}

void WaylandSaverSurface::CoverCloseAsked() {
    QTimer::singleShot(0, this, [this] { client_.SurfaceCloseAsked(); });
}

// In the same batch of requests as the last output's own black: the compositor draws no frame
// without either.
void WaylandSaverSurface::LiftCurtainOnceCovered() {
    if (!shown_ || !CurtainDown(*wayland_))
        return; // before the surface is shown, the curtain is all that covers the outputs
    for (const auto& output : wayland_->outputs)
        if (output->cover && !output->cover->mapped)
            return;
    LiftCurtain(*wayland_);
}

void WaylandSaverSurface::Uncover(WaylandOutput& o) {
    if (!o.cover)
        return;
    // A keyboard on a surface that goes is on none of ours: the compositor will say where it is
    // now, if on ours again.
    wl_surface* going = o.cover->background;
    for (const auto& seat : seats_) {
        if (seat->keyboardOn == going)
            KeyboardLeft(*seat);
        if (seat->keyboardWasOn == going)
            seat->keyboardWasOn = nullptr;
    }
    if (tokenFor_ == going)
        tokenFor_ = nullptr;
    CoverActivated(o, false);
    if (pictureBuffers_)
        pictureBuffers_->Replaced(std::exchange(o.cover->spriteBuffer, nullptr));
    o.cover.reset();
}

void WaylandSaverSurface::UpdateArea() {
    std::vector<LayoutRect> rects;
    for (const auto& output : wayland_->outputs)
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
    for (const auto& output : wayland_->outputs)
        Uncover(*output);
    LiftCurtain(*wayland_);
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
    for (const auto& output : wayland_->outputs)
        PresentOn(*output, shown, sprite);
    connection_->Flush();
}

void WaylandSaverSurface::PresentOn(WaylandOutput& o, const SaverPicture* shown,
                                    const LayoutRect& sprite) {
    if (!o.cover || !o.cover->mapped || !o.cover->sprite)
        return;
    WaylandCover& c = *o.cover;
    const std::optional<SpritePart> part =
        shown ? SpritePartOn(WindowPlace(o), sprite) : std::nullopt;
    if (!part) {
        if (!c.spriteShown)
            return;
        wl_surface_attach(c.sprite, nullptr, 0, 0); // nothing of it on this surface
        wl_surface_commit(c.sprite);
        wl_surface_commit(c.background);
        pictureBuffers_->Replaced(c.spriteBuffer);
        c.spriteBuffer = nullptr;
        c.spriteShown = nullptr;
        return;
    }
    bool changed = false;
    wl_buffer* replaced = nullptr;
    if (part->onOutput.x != c.spriteX || part->onOutput.y != c.spriteY) {
        wl_subsurface_set_position(c.subsurface, part->onOutput.x, part->onOutput.y);
        c.spriteX = part->onOutput.x;
        c.spriteY = part->onOutput.y;
        changed = true;
    }
    if (shown != c.spriteShown || part->ofPicture != c.spriteCut || o.scale != c.spriteScale) {
        wl_buffer* buffer = pictureBuffers_->BufferFor(shown, o.scale, part->ofPicture);
        if (!buffer)
            return;
        if (o.scale != c.spriteSurfaceScale) { // a request less a tick
            wl_surface_set_buffer_scale(c.sprite, o.scale);
            c.spriteSurfaceScale = o.scale;
        }
        wl_surface_attach(c.sprite, buffer, 0, 0);
        DamageWhole(c.sprite, wayland_->compositorVersion);
        replaced = c.spriteBuffer;
        c.spriteBuffer = buffer;
        c.spriteShown = shown;
        c.spriteCut = part->ofPicture;
        c.spriteScale = o.scale;
        wl_surface_commit(c.sprite);
        changed = true;
    }
    if (!changed)
        return;
    // A subsurface's picture and place take effect with its parent's commit: both at once.
    wl_surface_commit(c.background);
    pictureBuffers_->Replaced(replaced);
}

LayoutRect WaylandSaverSurface::WindowPlace(const WaylandOutput& o) const {
    if (!o.cover || !o.cover->mapped)
        return o.logical;
    return WindowOnOutput(o.logical, area_, o.cover->width, o.cover->height);
}

// ---- Input

void WaylandSaverSurface::SeatAdded(uint32_t name, uint32_t version) {
    seats_.push_back(std::make_unique<WaylandSeat>(*wayland_, name, version));
}

void WaylandSaverSurface::SeatRemoved(uint32_t name) {
    std::erase_if(seats_, [name](const auto& seat) { return seat->name == name; });
}

void WaylandSaverSurface::PointerEntered(WaylandSeat& seat, uint32_t serial, wl_surface* surface,
                                         double x, double y) {
    // No pointer over the saver, from the first moment on.
    wl_pointer_set_cursor(seat.pointer, serial, nullptr, 0, 0);
    seat.pointerOn = surface;
    seat.pointerX = x;
    seat.pointerY = y;
    // The pointer over the saver when it appears has not moved: the first report comes with
    // the first movement. Entering another output's surface later is a movement, though.
    if (seat.pointerEnteredBefore && Showing())
        if (const WaylandOutput* output = PointerOutput(seat))
            client_.SurfaceMove(MouseShift(seat), AreaPoint(seat, *output));
    seat.pointerEnteredBefore = true;
}

// Found from the surface each time: an output that goes takes its surfaces with it, and no seat
// keeps a pointer to it.
WaylandOutput* WaylandSaverSurface::PointerOutput(const WaylandSeat& seat) const {
    if (!seat.pointerOn)
        return nullptr;
    for (const auto& output : wayland_->outputs)
        if (output->cover && output->cover->background == seat.pointerOn)
            return output.get();
    return nullptr;
}

QPoint WaylandSaverSurface::AreaPoint(const WaylandSeat& seat, const WaylandOutput& output) const {
    const LayoutRect o = WindowPlace(output);
    return {o.x - area_.x + static_cast<int>(std::floor(seat.pointerX)),
            o.y - area_.y + static_cast<int>(std::floor(seat.pointerY))};
}

TShiftState WaylandSaverSurface::MouseShift(const WaylandSeat& seat) const {
    return ShiftStateOf(seat.keys.Held(), seat.buttonsHeld);
}

void WaylandSaverSurface::PointerMoved(WaylandSeat& seat) {
    if (const WaylandOutput* output = PointerOutput(seat); output && Showing())
        client_.SurfaceMove(MouseShift(seat), AreaPoint(seat, *output));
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
    if (const WaylandOutput* output = PointerOutput(seat); output && Showing())
        client_.SurfacePress(which, MouseShift(seat), AreaPoint(seat, *output));
}

// A turn of the wheel counts as a button press, as it does under X.
void WaylandSaverSurface::PointerWheel(WaylandSeat& seat) {
    if (const WaylandOutput* output = PointerOutput(seat); output && Showing())
        client_.SurfacePress(TMouseButton::mbExtra, MouseShift(seat), AreaPoint(seat, *output));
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

void WaylandSaverSurface::CoverActivated(WaylandOutput& output, bool activated) {
    if (!output.cover || activated == output.cover->activated)
        return;
    output.cover->activated = activated;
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
    wl_callback_add_listener(holdCheck_, &kHoldCheck, this);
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
    const bool layerShell = wayland_->layerShell != nullptr;
    TopHold top{.tracked = !layerShell, .had = topHad_, .has = false};
    for (const auto& output : wayland_->outputs)
        top.has |= output->cover && output->cover->activated;
    if (!InputHoldLost(KeyboardHolds(), top)) {
        keyboardAskedBack_ = false;
        TopTakenBack();
        return;
    }
    if (layerShell && !keyboardAskedBack_) {
        AskKeyboardBack();
        return;
    }
    if (!layerShell && wayland_->activation) {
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
    for (const auto& output : wayland_->outputs)
        if (output->cover)
            output->cover->AskKeyboard();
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
    token_ = xdg_activation_v1_get_activation_token(wayland_->activation);
    xdg_activation_token_v1_add_listener(token_, &kActivationToken, this);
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
    xdg_activation_v1_activate(wayland_->activation, token, tokenFor_);
    // A compositor that activates the window gives it the keyboard before it answers the round
    // trip; one that has not refused (it may only have marked the window as wanting attention).
    Drop(activationCheck_, wl_callback_destroy);
    activationCheck_ = wl_display_sync(connection_->Display());
    wl_callback_add_listener(activationCheck_, &kActivationCheck, this);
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
    const auto mapped = [](const WaylandOutput* o) { return o && o->cover && o->cover->mapped; };
    const auto& seats = seats_;
    for (const auto& seat : seats)
        if (const WaylandOutput* output = PointerOutput(*seat); mapped(output))
            return {seat->seat, output->cover->background};
    for (const auto& seat : seats)
        if (seat->keyboardWasOn)
            return {seat->seat, seat->keyboardWasOn};
    wl_seat* seat = seats.empty() ? nullptr : seats.front()->seat;
    for (const auto& output : wayland_->outputs)
        if (mapped(output.get()))
            return {seat, output->cover->background};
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
            client_.SurfaceInputLost();
    });
}
