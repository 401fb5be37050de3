#include "DisplaySession.h"

#include "CompositorSocket.h"
#include "Environment.h"
#include "ProgramInfo.h"
#include "SessionChoice.h"

#include <wayland-client-core.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The value of Qt's option `name` (given as -name or --name), when the command line has it.
std::string QtOption(int argc, char** argv, const char* name) {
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
bool XAnswers(const std::string& display, xcb_connection_t*& xConnection) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return false;
    }
    xConnection = c;
    return true;
}

// The extension Xwayland offers since its version 23.1; before that, the names it gives the
// compositor's outputs.
constexpr char kXwaylandExtension[] = "XWAYLAND";
constexpr char kXwaylandOutputPrefix[] = "XWAYLAND";

bool HasXwaylandExtension(xcb_connection_t* c) {
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        c, xcb_query_extension(c, std::strlen(kXwaylandExtension), kXwaylandExtension), nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

bool HasXwaylandOutput(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_randr_get_screen_resources_current_reply_t* resources =
        screen ? xcb_randr_get_screen_resources_current_reply(
                     c, xcb_randr_get_screen_resources_current(c, screen->root), nullptr)
               : nullptr;
    if (!resources)
        return false;
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources);
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        xcb_randr_get_output_info_reply_t* info = xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp), nullptr);
        if (!info)
            continue;
        const std::string name(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info)),
                               xcb_randr_get_output_info_name_length(info));
        found = name.rfind(kXwaylandOutputPrefix, 0) == 0;
        std::free(info);
    }
    std::free(resources);
    return found;
}

bool IsXwayland(xcb_connection_t* c) {
    return c && (HasXwaylandExtension(c) || HasXwaylandOutput(c));
}

// The parent of process `pid`; 0 when not known.
pid_t ParentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // "PID (NAME) STATE PPID ...", where NAME may hold anything
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + nameEnd + 1, " %c %ld", &state, &parent) != 2)
        return 0;
    return static_cast<pid_t>(parent);
}

// The process behind the local X server's socket, and the one that started it: a compositor that
// starts its Xwayland either listens on the X socket itself or is Xwayland's parent. Empty for a
// server over the network.
std::vector<pid_t> XServerKin(xcb_connection_t* c) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (!c || getsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.pid <= 0)
        return {};
    return {peer.pid, ParentOf(peer.pid)};
}

bool WaylandAnswers(wl_display*& waylandConnection) {
    // A name without a directory lies in the runtime directory; without one there is nothing to
    // find (and libwayland would say so on the standard error).
    const std::string name = EnvironmentValue("WAYLAND_DISPLAY");
    if (name.rfind('/', 0) != 0 && EnvironmentValue("XDG_RUNTIME_DIR").empty())
        return false;
    if (!waylandConnection)
        waylandConnection = wl_display_connect(nullptr);
    return waylandConnection != nullptr;
}

} // namespace

std::string NamedXDisplay(int argc, char** argv) {
    const std::string option = QtOption(argc, argv, "display");
    return option.empty() ? EnvironmentValue("DISPLAY") : option;
}

std::optional<DisplaySession> ChooseDisplaySession(int argc, char** argv, bool coversScreen) {
    DisplaySession session;
    SessionEnvironment environment;
    environment.qtPlatform = QtOption(argc, argv, "platform");
    if (environment.qtPlatform.empty())
        environment.qtPlatform = EnvironmentValue("QT_QPA_PLATFORM");
    environment.display = NamedXDisplay(argc, argv);
    environment.waylandDisplay = EnvironmentValue("WAYLAND_DISPLAY");
    std::optional<bool> x;
    environment.xAnswers = [&] {
        if (!x)
            x = XAnswers(environment.display, session.xConnection_);
        return *x;
    };
    environment.waylandAnswers = [&] { return WaylandAnswers(session.waylandConnection_); };
    environment.coversScreen = coversScreen;
    environment.sessionType = EnvironmentValue("XDG_SESSION_TYPE");
    environment.xIsXwayland = [&] { return IsXwayland(session.xConnection_); };
    environment.findCompositor = [&] {
        FoundCompositor found = FindCompositor(EnvironmentValue("XDG_RUNTIME_DIR"), geteuid(),
                                               XServerKin(session.xConnection_));
        if (session.waylandConnection_)
            wl_display_disconnect(session.waylandConnection_); // one asked for Qt's platform
        session.waylandConnection_ = found.connection;
        return found.name;
    };

    const SessionChoice choice = ChooseSession(environment);
    if (!choice.refusal.empty()) {
        std::fprintf(stderr, "%s: %s\n", kProgramName, choice.refusal.c_str());
        return std::nullopt;
    }
    if (!choice.canRun) {
        std::fprintf(stderr, "%s: cannot connect to a display: %s\n", kProgramName,
                     choice.problem.c_str());
        return std::nullopt;
    }
    session.wayland = choice.wayland;
    session.xDisplay = environment.display;
    // Named for every part that looks for it from now on: Qt, the lock, the saver's surface.
    if (!choice.waylandDisplay.empty())
        setenv("WAYLAND_DISPLAY", choice.waylandDisplay.c_str(), 1);
    if (!session.wayland && session.waylandConnection_) {
        // Qt's own choice, the saver does not need it
        wl_display_disconnect(session.waylandConnection_);
        session.waylandConnection_ = nullptr;
    }
    session.programChoseQtPlatform = !choice.qtPlatform.empty();
    if (session.programChoseQtPlatform)
        setenv("QT_QPA_PLATFORM", choice.qtPlatform.c_str(), 1);
    if (!session.wayland && !choice.qtPlatform.empty())
        session.xDisplayForQt = environment.display;
    if (session.xDisplayForQt.empty() && session.xConnection_) {
        xcb_disconnect(session.xConnection_); // no saver of ours draws on that X server
        session.xConnection_ = nullptr;
    }
    return session;
}

DisplaySession::DisplaySession(DisplaySession&& other) noexcept
    : wayland(other.wayland), programChoseQtPlatform(other.programChoseQtPlatform),
      xDisplay(std::move(other.xDisplay)), xDisplayForQt(std::move(other.xDisplayForQt)),
      waylandConnection_(other.TakeWaylandConnection()), xConnection_(other.TakeXConnection()) {}

DisplaySession& DisplaySession::operator=(DisplaySession&& other) noexcept {
    if (this != &other) {
        CloseProbes();
        wayland = other.wayland;
        programChoseQtPlatform = other.programChoseQtPlatform;
        xDisplay = std::move(other.xDisplay);
        xDisplayForQt = std::move(other.xDisplayForQt);
        waylandConnection_ = other.TakeWaylandConnection();
        xConnection_ = other.TakeXConnection();
    }
    return *this;
}

DisplaySession::~DisplaySession() {
    CloseProbes();
}

wl_display* DisplaySession::TakeWaylandConnection() {
    wl_display* c = waylandConnection_;
    waylandConnection_ = nullptr;
    return c;
}

xcb_connection_t* DisplaySession::TakeXConnection() {
    xcb_connection_t* c = xConnection_;
    xConnection_ = nullptr;
    return c;
}

void DisplaySession::CloseProbes() {
    if (xConnection_)
        xcb_disconnect(xConnection_);
    xConnection_ = nullptr;
    if (waylandConnection_)
        wl_display_disconnect(waylandConnection_);
    waylandConnection_ = nullptr;
}
