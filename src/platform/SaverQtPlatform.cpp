#include "SaverQtPlatform.h"

#include "DisplaySession.h"
#include "X11Connection.h"
#include "X11SaverWindow.h"

#include <cstdlib>

namespace {

constexpr char kQtWithoutWindows[] = "minimal";

} // namespace

bool UseOwnX11ConnectionForSaver() {
    const std::string& display = XDisplayForQt();
    if (display.empty() || !OpenOwnX11Connection(display))
        return false;
    if (!X11SaverWindow::CanCoverScreen(X11Connection())) {
        CloseOwnX11Connection(); // Qt's full-screen window then, on Qt's X platform
        return false;
    }
    setenv("QT_QPA_PLATFORM", kQtWithoutWindows, 1);
    return true;
}

bool QtShowsNoWindows() {
    return HasOwnX11Connection();
}
