#include "DisplayBackEnd.h"

#include "HostWindow.h"
#include "QtSaverSurface.h"
#include "WaylandClient.h"
#include "WaylandCurtain.h"
#include "WaylandSaverSurface.h"
#include "X11Connection.h"
#include "X11Curtain.h"
#include "X11SaverWindow.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

THook<ScreenSurfaceFactory> ScreenSurfaceHook;

namespace {

constexpr char kQtWithoutWindows[] = "minimal";

// The saver's own X connection, when the program chose Qt's X platform itself and the saver's
// surface can draw over that server's screen; null otherwise, and the curtain on that
// connection taken away before the connection closes.
std::unique_ptr<X11OwnConnection> OwnX11Connection(DisplaySession& session,
                                                   std::unique_ptr<X11Curtain>& curtain) {
    if (session.xDisplayForQt.empty())
        return nullptr;
    xcb_connection_t* held = session.TakeXConnection();
    if (X11ConnectionBroke(held))
        curtain.reset(); // before the connection is given up
    auto own = std::make_unique<X11OwnConnection>(session.xDisplayForQt, held);
    if (!own->Connected())
        return nullptr;
    // Also for Qt's X platform, should the saver fall back to it.
    HandScreenDensityToQt(own->Connection());
    if (!X11SaverWindow::CanCoverScreen(own->Connection())) {
        curtain.reset();
        return nullptr; // Qt's full-screen window then, on Qt's X platform
    }
    return own;
}

} // namespace

DisplayBackEnd::DisplayBackEnd() = default;

DisplayBackEnd::DisplayBackEnd(DisplaySession session, bool fullScreenSaver,
                               std::unique_ptr<WaylandClient> wayland,
                               std::unique_ptr<X11Curtain> xCurtain)
    : session_(std::move(session)), wayland_(std::move(wayland)) {
    if (!fullScreenSaver) {
        wayland_.reset();
        xCurtain.reset();
        session_.CloseProbes(); // the dialog: Qt opens connections of its own
        return;
    }
    if (session_.wayland && session_.programChoseQtPlatform && !wayland_)
        wayland_ = WaylandClient::Connect(session_.HeldWaylandConnection());
    if (wayland_ && !wayland_->CanCover())
        wayland_.reset();
    if (wayland_) {
        kind_ = Kind::OwnWayland;
        xCurtain.reset();
    } else if ((x11_ = OwnX11Connection(session_, xCurtain))) {
        kind_ = Kind::OwnX11;
        xCurtain_ = std::move(xCurtain);
    }
    // Otherwise Qt's platform, for Qt's full-screen window.
    if (kind_ != Kind::QtWindows)
        setenv("QT_QPA_PLATFORM", kQtWithoutWindows, 1);
}

DisplayBackEnd::DisplayBackEnd(std::unique_ptr<X11OwnConnection> own)
    : kind_(Kind::OwnX11), x11_(std::move(own)) {}

DisplayBackEnd::~DisplayBackEnd() = default;

void DisplayBackEnd::MainWindowShown() {
    if (wayland_)
        LiftCurtain(*wayland_);
    xCurtain_.reset();
}

void DisplayBackEnd::PumpEvents(std::function<void(int error)> broken) {
    if (x11_)
        x11_->PumpEvents(std::move(broken));
}

void DisplayBackEnd::StopEvents() {
    if (x11_)
        x11_->StopEvents();
}

xcb_connection_t* DisplayBackEnd::X11() const {
    return x11_ ? x11_->Connection() : QtX11Connection();
}

std::unique_ptr<SaverSurface> DisplayBackEnd::MakeScreenSurface(QWidget* form, bool stayOnTop,
                                                                SaverPictures pictures,
                                                                SaverSurfaceClient& client,
                                                                std::string& refusal) {
    if (const ScreenSurfaceFactory& replacement = ScreenSurfaceHook.Get())
        return replacement(pictures, client);
    const auto refused = [&refusal](const std::string& why) {
        refusal += (refusal.empty() ? "" : "; ") + why;
    };
    if (session_.wayland) {
        std::string why;
        if (auto surface =
                WaylandSaverSurface::Create(session_.TakeWaylandConnection(), std::move(wayland_),
                                            form->windowTitle(), pictures, client, why))
            return surface;
        refused(why);
    }
    if (xcb_connection_t* c = X11()) {
        if (auto window = X11SaverWindow::OverScreen(c, x11_ != nullptr, form->windowTitle(),
                                                     pictures, client, std::move(xCurtain_)))
            return window;
        refused("the X server's visual cannot show the pictures");
    }
    if (QtShowsNoWindows()) {
        if (refusal.empty())
            refused("no display system to show the saver on, and Qt's windows would not be seen");
        return nullptr; // Qt's window would never be seen, nor hear a key
    }
    return std::make_unique<QtSaverSurface>(form, stayOnTop);
}

std::unique_ptr<SaverSurface> DisplayBackEnd::MakeHostSurface(quintptr host, const QString& title,
                                                              SaverPictures pictures,
                                                              SaverSurfaceClient& client) {
    xcb_connection_t* c = X11();
    if (!c)
        return nullptr;
    return X11SaverWindow::InsideHost(c, static_cast<uint32_t>(host), title, pictures, client);
}

std::optional<quintptr> DisplayBackEnd::HostWindow() const {
    const std::optional<uint32_t> id = NamedSaverHostWindow();
    // Whether the window exists is asked once, as the saver's surface is made inside it.
    if (!id || !X11())
        return std::nullopt; // none named, or no X server: run as a saver of our own
    return static_cast<quintptr>(*id);
}
