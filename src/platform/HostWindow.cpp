#include "HostWindow.h"

#include "WindowId.h"
#include "X11Surface.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QSize>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

std::optional<quintptr> SaverHostWindow() {
    const std::optional<uint32_t> id = ParseWindowId(std::getenv("XSCREENSAVER_WINDOW"));
    if (!id || !X11Surface::Available())
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(*id)), nullptr),
        &free);
    if (!geometry)
        return std::nullopt; // named, but no such window: run as a saver of our own
    return static_cast<quintptr>(*id);
}

namespace {

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

} // namespace

void ReparentInto(QWidget* window, quintptr host) {
    // Qt keeps treating the window as top-level; the X server knows it as the host's child.
    xcb_connection_t* c = Connection();
    xcb_reparent_window(c, static_cast<xcb_window_t>(window->winId()),
                        static_cast<xcb_window_t>(host), 0, 0);
    xcb_flush(c);
}

QSize HostWindowSize(QWidget* window, quintptr host) {
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(host)), nullptr),
        &free);
    if (!geometry)
        return {};
    const qreal ratio = window->devicePixelRatioF();
    return {qRound(geometry->width / ratio), qRound(geometry->height / ratio)};
}

namespace {

class HostSizeFollower : public QObject, public QAbstractNativeEventFilter {
public:
    HostSizeFollower(QWidget* child, xcb_window_t host)
        : QObject(child), child_(child), host_(host) {
        xcb_connection_t* c = Connection();
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, host), nullptr), &free);
        const uint32_t events =
            (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, host, XCB_CW_EVENT_MASK, &events);
        xcb_flush(c);
        qApp->installNativeEventFilter(this);
    }
    ~HostSizeFollower() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure->window == host_) {
            // The event is in device pixels; the widget works in logical ones.
            const qreal ratio = child_->devicePixelRatioF();
            const QSize size(qRound(configure->width / ratio), qRound(configure->height / ratio));
            child_->setFixedSize(size);
        }
        return false;
    }

private:
    QWidget* child_;
    xcb_window_t host_;
};

} // namespace

void FollowHostSize(QWidget* child, quintptr host) {
    if (X11Surface::Available())
        new HostSizeFollower(child, static_cast<xcb_window_t>(host));
}
