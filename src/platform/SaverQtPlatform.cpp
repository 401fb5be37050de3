#include "SaverQtPlatform.h"

#include "DisplaySession.h"
#include "WaylandSaverSurface.h"
#include "X11Connection.h"
#include "X11SaverWindow.h"

#include <cstdlib>

namespace {

constexpr char kQtWithoutWindows[] = "minimal";

bool ownWaylandConnection = false;

} // namespace

bool UseOwnX11ConnectionForSaver() {
    const std::string& display = XDisplayForQt();
    if (display.empty() || !OpenOwnX11Connection(display, TakeXConnection()))
        return false;
    // Also for Qt's X platform, should the saver fall back to it.
    HandScreenDensityToQt(X11Connection());
    if (!X11SaverWindow::CanCoverScreen(X11Connection())) {
        CloseOwnX11Connection(); // Qt's full-screen window then, on Qt's X platform
        return false;
    }
    setenv("QT_QPA_PLATFORM", kQtWithoutWindows, 1);
    return true;
}

bool UseOwnWaylandConnectionForSaver() {
    if (!WaylandSession() || !ProgramChoseQtPlatform() ||
        !WaylandSaverSurface::CanCover(HeldWaylandConnection()))
        return false; // Qt's Wayland platform then, for Qt's full-screen window
    setenv("QT_QPA_PLATFORM", kQtWithoutWindows, 1);
    ownWaylandConnection = true;
    return true;
}

bool QtShowsNoWindows() {
    return HasOwnX11Connection() || ownWaylandConnection;
}
