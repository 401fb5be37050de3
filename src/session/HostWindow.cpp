/*
 * Parses the host's window id from the environment, so an unparsable value names no host.
 */
#include "HostWindow.h"

#include "WindowId.h"

#include <cstdlib>

std::optional<uint32_t> NamedSaverHostWindow() {
    return ParseWindowId(std::getenv("XSCREENSAVER_WINDOW"));
}

bool SaverHostWindowNamed(bool wayland) {
    return NamedSaverHostWindow() && !wayland;
}
