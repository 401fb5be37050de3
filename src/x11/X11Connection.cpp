/*
 * Finds or opens the X server connections the program uses, and settles the font density Qt will
 * take. A connection is either Qt's own, borrowed from the application, or one held by
 * X11OwnConnection, which closes it and runs its event pump. The density comes from the
 * environment or else from the root window's resources, and is handed on through the environment.
 */
#include "X11Connection.h"

#include "ScreenScale.h"
#include "X11EventPump.h"
#include "XftDpi.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// Qt reads the root window's resources in pieces of this many 32-bit words, all of them.
constexpr uint32_t kResourceWords = 8192;
// Far beyond any real resource database: a root window that holds more is not read further.
constexpr size_t kMaxResourceBytes = size_t{16} << 20;
constexpr uint8_t kStringBits = 8;
constexpr char kFontDpi[] = "QT_FONT_DPI";

// Reads the first screen's resource string piece by piece; needs a connection that came up.
std::string RootResources(xcb_connection_t* c) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::string resources;
    for (;;) {
        // The protocol counts offsets in 32-bit words: after one full piece of 32768 bytes the
        // next read starts at word 8192.
        const uint32_t offsetWords = static_cast<uint32_t>(resources.size() / 4);
        const X11Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c,
                                   xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER,
                                                    XCB_ATOM_STRING, offsetWords, kResourceWords),
                                   nullptr),
            &free);
        // A root window without the property answers with format 0 and no type, which ends here
        // with an empty string.
        if (!reply || reply->format != kStringBits || reply->type != XCB_ATOM_STRING)
            return resources;
        resources.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         static_cast<size_t>(xcb_get_property_value_length(reply.get())));
        // An empty piece would leave the offset where it was and the loop asking forever, so it
        // ends the read too.
        if (reply->bytes_after == 0 || xcb_get_property_value_length(reply.get()) == 0 ||
            resources.size() >= kMaxResourceBytes)
            return resources;
    }
}

} // namespace

bool X11ConnectionBroke(xcb_connection_t* c) {
    return c && xcb_connection_has_error(c) != 0;
}

xcb_connection_t* QtX11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

X11OwnConnection::X11OwnConnection(const std::string& display, xcb_connection_t* open) {
    // Takes `open` over, closing it even when it is already broken.
    xcb_connection_t* c =
        open ? open : xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    // xcb_connect never returns null: a failed connection is an object with its error set, which
    // still has to be disconnected. c_ then stays null.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    c_ = c;
}

void X11OwnConnection::StopEvents() {
    events_.reset();
}

X11OwnConnection::~X11OwnConnection() {
    // The pump works on c_, so it goes before the disconnect.
    events_.reset();
    if (c_)
        xcb_disconnect(c_);
}

void X11OwnConnection::PumpEvents(std::function<void(int error)> broken) {
    // While a pump runs, a second call changes nothing and its `broken` is dropped; after
    // StopEvents a new one can start.
    if (c_ && !events_)
        events_ = std::make_unique<X11EventPump>(c_, std::move(broken));
}

// Has to run before the QGuiApplication is made, as Qt reads the variable while starting.
void HandScreenDensityToQt(xcb_connection_t* c) {
    bool numeric = false;
    const int set = qEnvironmentVariableIntValue(kFontDpi, &numeric);
    int dpi = set;
    // A positive number already in the environment wins over the desktop's setting; unset, "abc"
    // and "0" all fall through to the resources.
    if (!numeric || set <= 0) {
        const std::optional<int> desktop = XftDpi(RootResources(c));
        if (!desktop)
            return; // Qt's default density then, on either platform
        dpi = *desktop;
    }
    // Compared with what the environment held: unset counts as 0, so a density found on the
    // desktop is written, while a value that SaneDpi leaves alone is not written again.
    if (SaneDpi(dpi) != set)
        qputenv(kFontDpi, QByteArray::number(SaneDpi(dpi)));
}

qreal X11DevicePixelRatio() {
    return SaneScale(static_cast<double>(qGuiApp->devicePixelRatio()));
}
