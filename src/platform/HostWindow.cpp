#include "HostWindow.h"

#include "DisplaySession.h"
#include "WindowId.h"
#include "X11Connection.h"

#include <cstdlib>

namespace {

std::optional<uint32_t> NamedHostWindow() {
    return ParseWindowId(std::getenv("XSCREENSAVER_WINDOW"));
}

} // namespace

bool SaverHostWindowNamed() {
    return NamedHostWindow() && !WaylandSession();
}

std::optional<quintptr> SaverHostWindow() {
    const std::optional<uint32_t> id = NamedHostWindow();
    // Whether the window exists is asked once, as the saver's surface is made inside it.
    if (!id || !X11Connection())
        return std::nullopt; // none named, or no X server: run as a saver of our own
    return static_cast<quintptr>(*id);
}
