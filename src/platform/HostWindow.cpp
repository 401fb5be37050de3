#include "HostWindow.h"

#include "WindowId.h"
#include "X11Connection.h"
#include "X11Surface.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

std::optional<quintptr> SaverHostWindow() {
    const std::optional<uint32_t> id = ParseWindowId(std::getenv("XSCREENSAVER_WINDOW"));
    if (!id || !X11Surface::Available() || !WindowDeviceSize(*id))
        return std::nullopt; // none named, or no such window: run as a saver of our own
    return static_cast<quintptr>(*id);
}

void ReparentInto(QWidget* window, quintptr host) {
    // Qt keeps treating the window as top-level; the X server knows it as the host's child.
    xcb_connection_t* c = X11Connection();
    xcb_reparent_window(c, static_cast<xcb_window_t>(window->winId()),
                        static_cast<xcb_window_t>(host), 0, 0);
    xcb_flush(c);
}

QSize HostWindowSize(QWidget* window, quintptr host) {
    const std::optional<QSize> device = WindowDeviceSize(static_cast<uint32_t>(host));
    if (!device)
        return {};
    const qreal ratio = window->devicePixelRatioF();
    return {qRound(device->width() / ratio), qRound(device->height() / ratio)};
}

namespace {

class HostFollower : public QObject, public QAbstractNativeEventFilter {
public:
    HostFollower(QWidget* child, xcb_window_t host, std::function<void()> gone)
        : QObject(child), child_(child), host_(host), gone_(std::move(gone)) {
        AddEventMask(host, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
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
