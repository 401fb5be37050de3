#include "X11Connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&free)>;

} // namespace

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void AddEventMask(uint32_t window, uint32_t mask) {
    xcb_connection_t* c = X11Connection();
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &free);
    const uint32_t events = (attributes ? attributes->your_event_mask : 0) | mask;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);
}

std::optional<QSize> WindowDeviceSize(uint32_t window) {
    xcb_connection_t* c = X11Connection();
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &free);
    if (!geometry)
        return std::nullopt;
    return QSize(geometry->width, geometry->height);
}
