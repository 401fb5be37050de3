#include "HostWindow.h"

#include "WindowId.h"
#include "X11Connection.h"

#include <cstdlib>

std::optional<quintptr> SaverHostWindow() {
    const std::optional<uint32_t> id = ParseWindowId(std::getenv("XSCREENSAVER_WINDOW"));
    // Whether the window exists is asked once, as the saver's surface is made inside it.
    if (!id || !X11Connection())
        return std::nullopt; // none named, or no X server: run as a saver of our own
    return static_cast<quintptr>(*id);
}
