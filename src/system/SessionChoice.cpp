#include "SessionChoice.h"

#include <sstream>
#include <vector>

namespace {

constexpr char kQtWayland[] = "wayland";
constexpr char kQtX[] = "xcb";
// Qt's Wayland plugin first; its X plugin (through the compositor's X server) if that one is
// not installed.
constexpr char kQtInWaylandSession[] = "wayland;xcb";

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ';');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

bool IsWaylandPlatform(const std::string& name) {
    return name.rfind(kQtWayland, 0) == 0; // wayland, wayland-egl, ...
}

std::string Describe(const char* variable, const std::string& value) {
    return value.empty() ? std::string(variable) + " is not set"
                         : std::string(variable) + "=" + value + " does not answer";
}

std::string Problem(const SessionEnvironment& e) {
    if (e.display.empty() && e.waylandDisplay.empty())
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return Describe("DISPLAY", e.display) + ", " + Describe("WAYLAND_DISPLAY", e.waylandDisplay);
}

} // namespace

SessionChoice ChooseSession(const SessionEnvironment& e) {
    SessionChoice choice;
    const bool waylandSession = !e.waylandDisplay.empty() && e.waylandAnswers();
    if (e.qtPlatform.empty()) {
        if (waylandSession) {
            choice = {true, true, kQtInWaylandSession, {}};
        } else if (!e.display.empty() && e.xAnswers()) {
            choice = {true, false, kQtX, {}};
        } else {
            choice.problem = Problem(e);
        }
        return choice;
    }
    // The user's platform: it runs when one of those listed can, as Qt tries them in turn.
    choice.wayland = waylandSession;
    for (const std::string& name : Split(e.qtPlatform)) {
        if (name == kQtX)
            choice.canRun = !e.display.empty() && e.xAnswers();
        else if (IsWaylandPlatform(name))
            choice.canRun = waylandSession || e.waylandAnswers();
        else
            choice.canRun = true; // offscreen, vnc, eglfs, ...: no display of ours to check
        if (choice.canRun)
            return choice;
    }
    choice.problem = Problem(e) + " (Qt platform " + e.qtPlatform + ")";
    return choice;
}
