#include "HostWindow.h"

#include "WindowId.h"
#include "X11Surface.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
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

class HostFollower : public QObject, public QAbstractNativeEventFilter {
public:
    HostFollower(QWidget* child, xcb_window_t host, std::function<void()> gone)
        : QObject(child), child_(child), host_(host), gone_(std::move(gone)) {
        xcb_connection_t* c = Connection();
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, host), nullptr), &free);
        const uint32_t events =
            (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, host, XCB_CW_EVENT_MASK, &events);
        xcb_flush(c);
        qApp->installNativeEventFilter(this);
    }
    ~HostFollower() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (configure->window == host_) {
                // The event is in device pixels; the widget works in logical ones.
                const qreal ratio = child_->devicePixelRatioF();
                child_->setFixedSize(qRound(configure->width / ratio),
                                     qRound(configure->height / ratio));
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (destroy->window == host_ && gone_) {
                // Without its host nothing would ever end the program.
                const std::function<void()> gone = std::move(gone_);
                gone_ = nullptr;
                QTimer::singleShot(0, child_, gone);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWidget* child_;
    xcb_window_t host_;
    std::function<void()> gone_;
};

} // namespace

void FollowHostWindow(QWidget* child, quintptr host, std::function<void()> gone) {
    if (X11Surface::Available())
        new HostFollower(child, static_cast<xcb_window_t>(host), std::move(gone));
}
