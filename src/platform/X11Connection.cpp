/*
 * Holds the program's own X connection and its event pump in two file-wide pointers, and lets that
 * connection take precedence over Qt's. OpenOwnX11Connection fills the first pointer and may run
 * before Qt starts; X11Connection then adds the pump on the first call made once an application
 * object exists. CloseOwnX11Connection clears both, after which callers get Qt's connection again,
 * or null off X11.
 */
#include "X11Connection.h"

#include "ScreenScale.h"
#include "X11EventPump.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The most of the root window's resources read for the screen's density.
constexpr uint32_t kResourceWords = 16384;

xcb_connection_t* ownConnection = nullptr;
X11EventPump* ownEvents = nullptr;

std::string RootResources(xcb_connection_t* c) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const X11Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER,
                                                XCB_ATOM_STRING, 0, kResourceWords),
                               nullptr),
        &free);
    // A missing property comes back with format 0, so it ends here as empty text, and ScreenFactor
    // then falls back to 1.
    if (!reply || reply->format != 8)
        return {};
    // The property's bytes carry no terminating zero, so the length has to be passed along.
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<size_t>(xcb_get_property_value_length(reply.get()))};
}

// The screen's own factor, which Qt's X platform takes from the desktop's font resolution
// unless told to leave it or given the factors itself (those Qt applies on any platform).
qreal ScreenFactor(xcb_connection_t* c) {
    bool numeric = false;
    const int enabled = qEnvironmentVariableIntValue("QT_ENABLE_HIGHDPI_SCALING", &numeric);
    // An unset or non-numeric variable also reads as 0; only a 0 that was really given switches
    // the scaling off.
    if ((numeric && enabled == 0) || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        return 1;
    const std::optional<int> dpi = XftDpi(RootResources(c));
    if (!dpi)
        return 1;
    const std::string policy =
        qEnvironmentVariable("QT_SCALE_FACTOR_ROUNDING_POLICY").toStdString();
    return ScreenScaleFactor(*dpi, policy);
}

} // namespace

xcb_connection_t* X11Connection() {
    if (ownConnection) {
        if (!ownEvents && QCoreApplication::instance())
            ownEvents = new X11EventPump(ownConnection);
        return ownConnection;
    }
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool OpenOwnX11Connection(const std::string& display, xcb_connection_t* open) {
    xcb_connection_t* c =
        open ? open : xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    // xcb_connect reports failure through an error state, not a null pointer. A connection handed
    // in as `open` is disconnected here too, so the caller must not use it after a false return.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    ownConnection = c;
    return true;
}

bool HasOwnX11Connection() {
    return ownConnection != nullptr;
}

void CloseOwnX11Connection() {
    // The pump was built on this connection, so it goes before the connection does.
    delete ownEvents;
    ownEvents = nullptr;
    if (ownConnection)
        xcb_disconnect(ownConnection);
    ownConnection = nullptr;
}

qreal X11DevicePixelRatio() {
    const qreal qt = qGuiApp->devicePixelRatio();
    return ownConnection ? qt * ScreenFactor(ownConnection) : qt;
}
