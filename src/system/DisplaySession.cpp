#include "DisplaySession.h"

#include "ProgramInfo.h"
#include "SessionChoice.h"

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool waylandSession = false;
bool programChoseQtPlatform = false;
std::string xDisplayForQt;
wl_display* waylandConnection = nullptr;
xcb_connection_t* xConnection = nullptr;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of Qt's option `name` (given as -name or --name), when the command line has it.
std::string QtOption(int argc, char** argv, const char* name) {
    // Stops one short of the end, since an option in last place has no value after it. The first
    // match wins.
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (arg[0] == '-' && std::strcmp(arg + 1, name) == 0)
            return argv[i + 1];
    }
    return {};
}

// Kept when it answers: a saver that draws on X by itself goes on with it.
bool XAnswers(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return false;
    }
    xConnection = c;
    return true;
}

bool WaylandAnswers() {
    // A name without a directory lies in the runtime directory; without one there is nothing to
    // find (and libwayland would say so on the standard error).
    const std::string name = Env("WAYLAND_DISPLAY");
    if (name.rfind('/', 0) != 0 && Env("XDG_RUNTIME_DIR").empty())
        return false;
    if (!waylandConnection)
        waylandConnection = wl_display_connect(nullptr);
    return waylandConnection != nullptr;
}

} // namespace

bool ChooseDisplaySession(int argc, char** argv) {
    SessionEnvironment environment;
    environment.qtPlatform = QtOption(argc, argv, "platform");
    if (environment.qtPlatform.empty())
        environment.qtPlatform = Env("QT_QPA_PLATFORM");
    environment.display = QtOption(argc, argv, "display");
    if (environment.display.empty())
        environment.display = Env("DISPLAY");
    environment.waylandDisplay = Env("WAYLAND_DISPLAY");
    std::optional<bool> x;
    environment.xAnswers = [&] {
        if (!x)
            x = XAnswers(environment.display);
        return *x;
    };
    environment.waylandAnswers = WaylandAnswers;

    const SessionChoice choice = ChooseSession(environment);
    if (!choice.canRun) {
        std::fprintf(stderr, "%s: cannot connect to a display: %s\n", kProgramName,
                     choice.problem.c_str());
        return false;
    }
    waylandSession = choice.wayland;
    if (!waylandSession && waylandConnection) {
        wl_display_disconnect(waylandConnection); // Qt's own choice, the saver does not need it
        waylandConnection = nullptr;
    }
    programChoseQtPlatform = !choice.qtPlatform.empty();
    if (programChoseQtPlatform)
        setenv("QT_QPA_PLATFORM", choice.qtPlatform.c_str(), 1);
    if (!waylandSession && !choice.qtPlatform.empty())
        xDisplayForQt = environment.display;
    if (xDisplayForQt.empty() && xConnection) {
        xcb_disconnect(xConnection); // no saver of ours draws on that X server
        xConnection = nullptr;
    }
    return true;
}

bool WaylandSession() {
    return waylandSession;
}

const std::string& XDisplayForQt() {
    return xDisplayForQt;
}

wl_display* HeldWaylandConnection() {
    return waylandConnection;
}

bool ProgramChoseQtPlatform() {
    return programChoseQtPlatform;
}

wl_display* TakeWaylandConnection() {
    wl_display* c = waylandConnection;
    waylandConnection = nullptr;
    return c;
}

xcb_connection_t* TakeXConnection() {
    xcb_connection_t* c = xConnection;
    xConnection = nullptr;
    return c;
}

void CloseDisplayProbes() {
    if (xConnection)
        xcb_disconnect(xConnection);
    xConnection = nullptr;
    if (waylandConnection)
        wl_display_disconnect(waylandConnection);
    waylandConnection = nullptr;
}
