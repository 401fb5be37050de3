/*
 * Puts a black window over the root window or into a host's window, has a drawer paint into it,
 * and turns X events into calls on a client. Both factories measure the parent with TargetIn
 * before the constructor makes the window or adopts the curtain's. Show opens the event filter,
 * which offers events to HandleInput, over the screen only, and then to HandleStructure. Two
 * timers repeat what could not be done at once: a grab that failed and a raise that came too soon.
 * Hide is final, since hidden_ is never cleared and nearly every path checks it.
 */
#include "X11SaverWindow.h"

#include "KeysymKey.h"
#include "LogicalRect.h"
#include "X11Atom.h"
#include "X11Connection.h"
#include "X11Monitors.h"
#include "X11Pictures.h"
#include "X11Screen.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

// Until the window is viewable, and while another client holds the keyboard, a grab fails.
constexpr int kGrabRetryMs = 100;
constexpr uint8_t kPropertyBits = 8;
constexpr uint8_t kCardinalBits = 32;
constexpr size_t kHostNameBytes = 256;
constexpr uint16_t kLeftButton = 1;
constexpr uint16_t kMiddleButton = 2;
constexpr uint16_t kRightButton = 3;

// An atom the server does not have leaves its property out. The format is 8 bits, so the length
// counts bytes.
void SetProperty(xcb_connection_t* c, uint32_t window, uint32_t property, uint32_t type,
                 const QByteArray& bytes) {
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, kPropertyBits,
                        static_cast<uint32_t>(bytes.size()), bytes.constData());
}

TMouseButton ButtonOf(uint8_t detail) {
    switch (detail) {
    case kLeftButton:
        return TMouseButton::mbLeft;
    case kMiddleButton:
        return TMouseButton::mbMiddle;
    case kRightButton:
        return TMouseButton::mbRight;
    default:
        return TMouseButton::mbExtra; // the wheel (4 to 7) and the side buttons
    }
}

ButtonsHeld ButtonsOfState(uint16_t state) {
    return {.left = (state & XCB_BUTTON_MASK_1) != 0,
            .middle = (state & XCB_BUTTON_MASK_2) != 0,
            .right = (state & XCB_BUTTON_MASK_3) != 0};
}

uint16_t ButtonMask(uint8_t detail) {
    switch (detail) {
    case kLeftButton:
        return XCB_BUTTON_MASK_1;
    case kMiddleButton:
        return XCB_BUTTON_MASK_2;
    case kRightButton:
        return XCB_BUTTON_MASK_3;
    default:
        return 0;
    }
}

} // namespace

std::optional<X11SaverWindow::Target> X11SaverWindow::TargetIn(xcb_connection_t* c,
                                                               uint32_t parent) {
    // Both requests go out before either answer is awaited, so the two cost one round trip.
    const auto geometryCookie = xcb_get_geometry(c, parent);
    const auto attributesCookie = xcb_get_window_attributes(c, parent);
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, geometryCookie, nullptr), &free);
    const X11Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, nullptr), &free);
    if (!geometry || !attributes)
        return std::nullopt; // no such window
    const std::optional<PixelFormat> usable =
        DrawablePixelFormat(c, attributes->visual, geometry->depth);
    if (!usable)
        return std::nullopt;
    // The event mask is kept for HearParent, which has to add to it rather than replace it.
    return Target{parent, geometry->depth, *usable, QSize(geometry->width, geometry->height),
                  attributes->your_event_mask};
}

bool X11SaverWindow::CanCoverScreen(xcb_connection_t* c) {
    return TargetIn(c, FirstScreen(c)->root).has_value();
}

std::unique_ptr<X11SaverWindow> X11SaverWindow::OverScreen(xcb_connection_t* c, bool ownConnection,
                                                           const QString& title,
                                                           SaverPictures pictures,
                                                           SaverSurfaceClient& client,
                                                           std::unique_ptr<X11Curtain> curtain) {
    // The root window's own size: it spans every monitor, and stands when RandR knows none.
    const std::optional<Target> target = c ? TargetIn(c, FirstScreen(c)->root) : std::nullopt;
    if (!target)
        return nullptr;
    return std::unique_ptr<X11SaverWindow>(new X11SaverWindow(
        c, ownConnection, true, *target, title, pictures, client, std::move(curtain)));
}

std::unique_ptr<X11SaverWindow> X11SaverWindow::InsideHost(xcb_connection_t* c, uint32_t host,
                                                           const QString& title,
                                                           SaverPictures pictures,
                                                           SaverSurfaceClient& client) {
    const std::optional<Target> target = c ? TargetIn(c, host) : std::nullopt;
    // X refuses a window without width or height, so an empty host gets none.
    if (!target || target->size.isEmpty())
        return nullptr;
    std::unique_ptr<X11SaverWindow> window(
        new X11SaverWindow(c, false, false, *target, title, pictures, client, nullptr));
    // The client is called here before the caller has the window in hand. No monitors have been
    // read, so the list it gets is empty.
    window->ReportArea();
    return window;
}

// The order matters: the clock runs before TakeTop can read it, the window exists before the
// drawer is given its id, and the event filter goes in last, when there is something for it to
// work on.
X11SaverWindow::X11SaverWindow(xcb_connection_t* c, bool ownConnection, bool overScreen,
                               const Target& target, const QString& title, SaverPictures pictures,
                               SaverSurfaceClient& client, std::unique_ptr<X11Curtain> curtain)
    : overScreen_(overScreen), ownConnection_(ownConnection), c_(c), target_(target),
      pictures_(pictures), client_(client), ratio_(X11DevicePixelRatio()),
      raises_(kRaiseBurst, kRaiseIntervalMs) {
    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, [this] { TryGrab(); });
    clock_.start();
    raiseLater_.setSingleShot(true);
    connect(&raiseLater_, &QTimer::timeout, this, [this] { TakeTop(); });
    if (curtain)
        TakeOver(curtain->TakeOver(), title);
    else
        CreateWindow(title);
    drawer_ = std::make_unique<X11Pictures>(c_, window_, target_.depth, target_.format, ratio_,
                                            pictures_);
    qApp->installNativeEventFilter(this);
}

// Takes things down in reverse: no more events, then the drawer while its window still exists,
// then the window and its cursor. The flush sends the requests, which would otherwise wait in
// xcb's buffer.
X11SaverWindow::~X11SaverWindow() {
    qApp->removeNativeEventFilter(this);
    drawer_.reset();
    if (!parentGone_)
        xcb_destroy_window(c_, window_); // else the server destroyed it with its parent
    if (cursor_)
        xcb_free_cursor(c_, cursor_);
    xcb_flush(c_);
}

void X11SaverWindow::CreateWindow(const QString& title) {
    window_ = xcb_generate_id(c_);
    uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK;
    // In the order of their bits in the mask.
    std::vector<uint32_t> values{PackedPixel(kBlack, target_.format)};
    if (overScreen_) {
        // No pointer over the window.
        cursor_ = InvisibleCursor(c_, target_.parent);
        // Override redirect keeps the window manager from placing or framing the window. The bits
        // are 0x2 for the back pixel, 0x200 for override redirect, 0x800 for the event mask and
        // 0x4000 for the cursor, so the event mask goes third in the values although it was put
        // into the mask earlier.
        mask |= XCB_CW_OVERRIDE_REDIRECT | XCB_CW_CURSOR;
        values.push_back(1);
        values.push_back(kOverScreenEvents);
        values.push_back(cursor_);
    } else {
        // Input over it goes on to the host's window, which decides when the saver ends.
        values.push_back(XCB_EVENT_MASK_EXPOSURE);
    }
    // Visual and depth are both the parent's, so the pixel format TargetIn found for the parent
    // holds for this window too.
    xcb_create_window(c_, target_.depth, window_, target_.parent, 0, 0,
                      static_cast<uint16_t>(target_.size.width()),
                      static_cast<uint16_t>(target_.size.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, mask, values.data());
    SetProperties(title);
    HearParent();
}

// The curtain the start put up is already this window, black, on top and holding the input.
void X11SaverWindow::TakeOver(const X11CurtainWindow& curtain, const QString& title) {
    // Window and cursor belong to this object from here on, and the destructor gives them back to
    // the server. The last movement waits for Show, because the client should hear the area first.
    window_ = curtain.window;
    cursor_ = curtain.cursor;
    curtainMotion_ = curtain.lastMotion;
    SetProperties(title);
    // The root may have changed size since the curtain took the size the connection found.
    const uint32_t size[] = {static_cast<uint32_t>(target_.size.width()),
                             static_cast<uint32_t>(target_.size.height())};
    xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    HearParent();
}

void X11SaverWindow::HearParent() {
    // Obscured by a window that came later: raise again. Other top-level windows mapping or
    // restacking tell the same, even where a compositor hides visibility changes. The parent's
    // own changes of size (RandR, a resized host) and its end come with the same masks.
    const uint32_t parentEvents =
        target_.events |
        (overScreen_ ? kRootEvents : static_cast<uint32_t>(XCB_EVENT_MASK_STRUCTURE_NOTIFY));
    // The server keeps one mask per client and window, and setting it replaces the old one whole.
    // Without the events already selected, other code on the same connection would go deaf on this
    // window. With 0x400000 (property changes) selected before, the root gets 0x400000 | 0xA0000 =
    // 0x4A0000.
    xcb_change_window_attributes(c_, target_.parent, XCB_CW_EVENT_MASK, &parentEvents);
    xcb_flush(c_);
}

// What desktop tools read to tell whose window it is.
void X11SaverWindow::SetProperties(const QString& title) {
    const auto pidCookie = AskAtom(c_, "_NET_WM_PID");
    const auto nameCookie = AskAtom(c_, "_NET_WM_NAME");
    const auto utf8Cookie = AskAtom(c_, "UTF8_STRING");
    const uint32_t pidAtom = AtomOf(c_, pidCookie);
    const uint32_t nameAtom = AtomOf(c_, nameCookie);
    const uint32_t utf8Atom = AtomOf(c_, utf8Cookie);

    const QByteArray app = QCoreApplication::applicationName().toLatin1();
    // WM_CLASS is two strings, instance and class, each with its own closing zero: a name of 4
    // letters gives 10 bytes.
    SetProperty(c_, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, app + '\0' + app + '\0');
    SetProperty(c_, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title.toLatin1());
    // The Latin-1 title above cannot hold every character; this one keeps them all for tools that
    // read it.
    SetProperty(c_, window_, nameAtom, utf8Atom, title.toUtf8());
    // The buffer starts as zeros and its last byte is held back, so even a name cut short ends in
    // a zero.
    char host[kHostNameBytes] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        SetProperty(c_, window_, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
    if (pidAtom != XCB_ATOM_NONE) {
        const uint32_t pid = static_cast<uint32_t>(getpid());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, pidAtom, XCB_ATOM_CARDINAL,
                            kCardinalBits, 1, &pid);
    }
}

// For instance, 1921 device pixels at a ratio of 1.5 give 1280 logical ones, which need 1920; 1281
// would need 1921.5 and run over the edge.
QSize X11SaverWindow::LogicalSize() const {
    // Never more than the device pixels hold, so that a picture at the far edge is all shown.
    return {static_cast<int>(std::floor(target_.size.width() / ratio_)),
            static_cast<int>(std::floor(target_.size.height() / ratio_))};
}

void X11SaverWindow::ReportArea() {
    client_.SurfaceAreaChanged(LogicalSize(), monitors_);
}

// A monitor for which LogicalPixelsWithin gives no rectangle is left out. The comparison goes by
// position, so the same monitors in another order count as a change.
bool X11SaverWindow::ReadMonitors() {
    std::vector<QRect> monitors;
    for (const QRect& m : X11Monitors(c_, target_.parent))
        if (const std::optional<QRect> logical = LogicalPixelsWithin(m, ratio_))
            monitors.push_back(*logical);
    if (monitors == monitors_)
        return false;
    monitors_ = std::move(monitors);
    return true;
}

// Floor and a plain cast differ left of or above the window: -1 at a ratio of 2 gives -1, where a
// cast alone would give 0 and so a point inside.
QPoint X11SaverWindow::LogicalPoint(int x, int y) const {
    return {static_cast<int>(std::floor(x / ratio_)), static_cast<int>(std::floor(y / ratio_))};
}

void X11SaverWindow::Show() {
    // Works once: a second call does nothing, and neither does a call after Hide.
    if (shown_ || hidden_)
        return;
    shown_ = true;
    if (overScreen_) {
        if (ownConnection_)
            X11ListenForScreenChanges(c_, target_.parent);
        // The number is kept because RandR events are told apart by a number the server hands out
        // at run time.
        screenChangeEvent_ = X11ScreenChangeEvent(c_);
        ReadMonitors();
    }
    // The client learns the area before the window is mapped and before a drawing is scheduled, so
    // the pictures can be laid out for the right size.
    ReportArea();
    xcb_map_window(c_, window_);
    if (overScreen_)
        TakeTop();
    xcb_flush(c_);
    if (drawer_)
        drawer_->ScheduleDraw();
    if (overScreen_) {
        // Loaded before the first key can be handled and before the curtain's movement below,
        // since both look up the modifiers in it.
        keyboard_.Load(c_);
        // Not on Qt's connection: Qt has asked for an XInput version of its own there.
        if (ownConnection_)
            rawKeys_.Listen(c_);
        // The server takes requests of one connection in order, so the window is already mapped
        // when this grab reaches it. Reading the answers also sends what is still buffered, the
        // choice of raw keys included.
        TryGrab();
    }
    // The movement reported while only the curtain showed was the first the form hears.
    if (const std::optional<X11Motion> motion = std::exchange(curtainMotion_, std::nullopt))
        client_.SurfaceMove(
            ShiftStateOf(keyboard_.Held(motion->state), ButtonsOfState(motion->state)),
            LogicalPoint(motion->x, motion->y));
}

void X11SaverWindow::Hide() {
    if (hidden_)
        return;
    // Set first, so that from here on the event filter, TakeTop, TryGrab and PicturesChanged all
    // return early and nothing raises the window or grabs again.
    hidden_ = true;
    grabRetry_.stop();
    raiseLater_.stop();
    if (overScreen_) {
        // Releasing a grab that was never obtained does nothing, so there is no need to ask which
        // of the two is held.
        xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    }
    // Once the host's window is destroyed this id names nothing, and the server would answer with
    // an error.
    if (!parentGone_)
        xcb_unmap_window(c_, window_);
    xcb_flush(c_);
}

void X11SaverWindow::PicturesChanged() {
    // The drawer is gone once the host's window has been destroyed, although Hide may not have
    // been called yet.
    if (!hidden_ && drawer_)
        drawer_->ScheduleDraw();
}

void X11SaverWindow::TakeTop() {
    if (hidden_ || raiseLater_.isActive())
        return; // a raise is due already
    // Zero means now; any other answer is the milliseconds to wait. However many windows come on
    // top during that wait, one raise follows. The timer is no longer active when it fires, so the
    // call it makes passes the check above and asks the budget again.
    const int64_t wait = raises_.WaitForRaise(clock_.elapsed());
    if (wait == 0)
        Raise();
    else
        raiseLater_.start(static_cast<int>(wait));
}

void X11SaverWindow::Raise() {
    // With no sibling named, this puts the window above all the others under the same parent.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c_);
}

void X11SaverWindow::TryGrab() {
    if (hidden_)
        return;
    // Waits for the server's two answers. A retry asks for both grabs again, even if one is held
    // already: asking again for one's own grab succeeds.
    const X11Grabs grabs = ReadGrabs(c_, RequestGrabs(c_, window_, cursor_));
    // Noted even when the pointer grab failed, because this alone decides whether raw keys are
    // passed on.
    keyboardHeld_ = grabs.keyboard;
    const bool held = grabs.keyboard && grabs.pointer;
    if (held)
        grabRetry_.stop();
    else if (!grabRetry_.isActive())
        grabRetry_.start();
}

void X11SaverWindow::Resize(QSize device) {
    // A host that only moves also sends a configure event. Its size is unchanged, so nothing is
    // reported.
    if (device == target_.size || device.isEmpty())
        return;
    target_.size = device;
    const uint32_t size[] = {static_cast<uint32_t>(device.width()),
                             static_cast<uint32_t>(device.height())};
    xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(c_);
    // The monitors are read before the report, so the client gets the new size together with the
    // monitors that belong to it.
    if (overScreen_)
        ReadMonitors();
    ReportArea();
}

bool X11SaverWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !shown_ || hidden_)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent with SendEvent. Without it, 0x82 becomes 2, a
    // key press like any other.
    const uint8_t type = event->response_type & ~0x80;
    // Returning true ends the event here. Structure events go on to Qt even when they were used,
    // since Qt follows windows on its connection too.
    if (overScreen_ && HandleInput(type, event))
        return true;
    HandleStructure(type, event);
    return false;
}

// Keys, buttons and movements on the window; true when the event was one.
bool X11SaverWindow::HandleInput(uint8_t type, const void* event) {
    switch (type) {
    case XCB_KEY_PRESS: {
        const auto* e = static_cast<const xcb_key_press_event_t*>(event);
        // Events of other windows on the connection are left to whoever they are for.
        if (e->event != window_)
            return false;
        SendKey(e->detail, e->state);
        return true;
    }
    case XCB_BUTTON_PRESS: {
        const auto* e = static_cast<const xcb_button_press_event_t*>(event);
        if (e->event != window_)
            return false;
        // X reports the buttons as they were just before the event, so the one pressed has to be
        // added. Left pressed while right is held comes as 0x400 and becomes 0x500; a wheel step
        // adds nothing.
        const uint16_t state = e->state | ButtonMask(e->detail);
        client_.SurfacePress(ButtonOf(e->detail),
                             ShiftStateOf(keyboard_.Held(e->state), ButtonsOfState(state)),
                             LogicalPoint(e->event_x, e->event_y));
        return true;
    }
    case XCB_MOTION_NOTIFY: {
        const auto* e = static_cast<const xcb_motion_notify_event_t*>(event);
        if (e->event != window_)
            return false;
        client_.SurfaceMove(ShiftStateOf(keyboard_.Held(e->state), ButtonsOfState(e->state)),
                            LogicalPoint(e->event_x, e->event_y));
        return true;
    }
    case XCB_GE_GENERIC: {
        const uint8_t keycode = rawKeys_.KeyOf(event);
        if (keycode == 0)
            return false;
        // With the keyboard grabbed, the same press also arrives as a core key event, and the
        // client would hear it twice. The raw event is used up either way.
        if (!keyboardHeld_)
            HandleRawKey(keycode);
        return true;
    }
    default:
        return false;
    }
}

void X11SaverWindow::HandleRawKey(uint8_t keycode) {
    // A raw event tells no modifiers: those held now are the ones held with the key.
    const X11Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c_, xcb_query_pointer(c_, target_.parent), nullptr), &free);
    // The mask has the layout of a core event's state. Without an answer the key is still sent, as
    // if no modifier were held.
    SendKey(keycode, pointer ? pointer->mask : 0);
}

void X11SaverWindow::SendKey(uint8_t keycode, uint16_t state) {
    // Looked up by keycode alone, without the state: the modifiers reach the client separately, in
    // the shift state.
    const uint32_t keysym = keyboard_.Keysym(keycode);
    const KeyModifiers held = keyboard_.Held(state);
    client_.SurfaceKey(QtKeyOfKeysym(keysym), ShiftStateOf(held), IsPlainTab(keysym, held));
}

void X11SaverWindow::HandleStructure(uint8_t type, const void* event) {
    switch (type) {
    case XCB_EXPOSE: {
        const auto* e = static_cast<const xcb_expose_event_t*>(event);
        if (e->window == window_ && drawer_)
            drawer_->Exposed();
        break;
    }
    case XCB_VISIBILITY_NOTIFY: {
        const auto* e = static_cast<const xcb_visibility_notify_event_t*>(event);
        // Partly covered counts as well as fully covered.
        if (overScreen_ && e->window == window_ && e->state != XCB_VISIBILITY_UNOBSCURED)
            TakeTop();
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* e = static_cast<const xcb_map_notify_event_t*>(event);
        // The event comes through the root's mask, so it tells of a top-level window. Our own
        // mapping is reported the same way and must not ask for another raise.
        if (overScreen_ && e->event == target_.parent && e->window != window_)
            TakeTop();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = static_cast<const xcb_configure_notify_event_t*>(event);
        // The parent's own change names it both as window and as event; a change of one of its
        // children names the child as window. In a host's window only this first branch can act.
        if (e->window == target_.parent && e->event == target_.parent)
            Resize(QSize(e->width, e->height)); // the root (RandR) or the host changed size
        else if (overScreen_ && e->event == target_.parent && e->window != window_ &&
                 e->above_sibling == window_)
            TakeTop(); // restacked right above us
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = static_cast<const xcb_destroy_notify_event_t*>(event);
        if (!overScreen_ && e->window == target_.parent && !parentGone_) {
            // From now on Hide and the destructor send no request for our window. The flag also
            // keeps the client from being told twice.
            parentGone_ = true;
            drawer_.reset(); // nothing left to draw into
            // Without its host nothing would ever end the program.
            QTimer::singleShot(0, this, [this] { client_.SurfaceLost(); });
        }
        break;
    }
    // The server sends this when the key map changes; without a reload, keycodes would go on being
    // read by the old map.
    case XCB_MAPPING_NOTIFY:
        if (overScreen_)
            keyboard_.Load(c_);
        break;
    default:
        // Monitors added, moved or taken away, whether or not the root's size changed.
        if (overScreen_ && screenChangeEvent_ != 0 && type == screenChangeEvent_ && ReadMonitors())
            ReportArea();
        break;
    }
}
