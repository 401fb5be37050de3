#include "X11Surface.h"

#include "FullScreen.h"
#include "X11Connection.h"
#include "X11Pictures.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

// Until the window is viewable, and while another client holds the keyboard, a grab fails.
constexpr int kGrabRetryMs = 100;

} // namespace

bool X11Surface::Available() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && X11Connection() != nullptr;
}

X11Surface::X11Surface(QWidget* window) : QObject(window), window_(window) {
    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, [this] { TryGrabKeyboard(); });
    qApp->installNativeEventFilter(this);
}

X11Surface::~X11Surface() {
    qApp->removeNativeEventFilter(this);
}

void X11Surface::Show() {
    window_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::X11BypassWindowManagerHint);
    // The root window spans every monitor.
    SetFixedGeometry(window_, AllScreensGeometry());
    window_->winId(); // the native window exists from here on
    windowId_ = static_cast<uint32_t>(window_->winId());
    SelectEvents();
    if (X11Pictures::Supported(window_))
        pictures_ = new X11Pictures(window_, windowId_);
    window_->show();
    if (pictures_)
        pictures_->Start();
    Raise();
    window_->activateWindow();
    // Holding the mouse also spares a round trip to the server on every picture change, which
    // Qt makes to find the pointer whenever a child widget under it appears or disappears.
    window_->grabMouse();
    TryGrabKeyboard();
}

void X11Surface::SelectEvents() {
    xcb_connection_t* c = X11Connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    rootId_ = screen->root;
    // Obscured by a window that came later: raise again. Other top-level windows mapping or
    // restacking tell the same, even where a compositor hides visibility changes.
    AddEventMask(windowId_, XCB_EVENT_MASK_VISIBILITY_CHANGE);
    AddEventMask(rootId_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

void X11Surface::Raise() {
    xcb_connection_t* c = X11Connection();
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, windowId_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c);
}

void X11Surface::TryGrabKeyboard() {
    QWindow* handle = window_->windowHandle();
    if (!window_->isVisible() || !handle) {
        grabRetry_.stop();
        return;
    }
    const bool keyboard = handle->setKeyboardGrabEnabled(true);
    const bool pointer = handle->setMouseGrabEnabled(true);
    if (keyboard && pointer)
        grabRetry_.stop();
    else if (!grabRetry_.isActive())
        grabRetry_.start();
}

bool X11Surface::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !window_->isVisible())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_EXPOSE: {
        const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (e->window == windowId_ && pictures_)
            pictures_->Exposed();
        break;
    }
    case XCB_VISIBILITY_NOTIFY: {
        const auto* v = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        if (v->window == windowId_ && v->state != XCB_VISIBILITY_UNOBSCURED)
            Raise();
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (m->event == rootId_ && m->window != windowId_)
            Raise();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* m = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (m->event == rootId_ && m->window != windowId_ && m->above_sibling == windowId_)
            Raise(); // restacked right above us
        break;
    }
    default:
        break;
    }
    return false;
}
