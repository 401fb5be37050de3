#include "HostWindow.h"

#include "WindowId.h"
#include "X11Connection.h"

#include <cstdlib>

std::optional<quintptr> SaverHostWindow() {
    const std::optional<uint32_t> id = ParseWindowId(std::getenv("XSCREENSAVER_WINDOW"));
    if (!id || !X11Connection() || !WindowDeviceSize(*id))
        return std::nullopt; // none named, or no such window: run as a saver of our own
    return static_cast<quintptr>(*id);
}
