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

// Why the X server is a compositor's: the session says so, or the server itself does.
std::string CompositorsX(const SessionEnvironment& e) {
    if (e.sessionType == kWaylandSessionType)
        return std::string("the session is a Wayland one (XDG_SESSION_TYPE=") + e.sessionType + ")";
    if (e.xIsXwayland())
        return "DISPLAY=" + e.display + " is Xwayland";
    return {};
}

// A saver covering the screen on a Wayland compositor's X server would not hold its keyboard:
// it presents on the compositor itself, or not at all.
void HoldInputOfTheCompositor(const SessionEnvironment& e, bool programsPlatform,
                              SessionChoice& choice) {
    if (!e.coversScreen || !choice.canRun || choice.wayland)
        return;
    const std::string why = CompositorsX(e);
    if (why.empty())
        return;
    const std::string found = e.findCompositor();
    if (found.empty()) {
        choice.canRun = false;
        choice.qtPlatform.clear();
        choice.refusal = why + ", whose compositor's keyboard an X client cannot hold, and no "
                               "Wayland compositor of this user's answers in XDG_RUNTIME_DIR; "
                               "not covering the screen";
        return;
    }
    choice.wayland = true;
    choice.waylandDisplay = found;
    if (programsPlatform)
        choice.qtPlatform = kQtInWaylandSession;
}

} // namespace

SessionChoice ChooseSession(const SessionEnvironment& e) {
    SessionChoice choice;
    const bool waylandSession = !e.waylandDisplay.empty() && e.waylandAnswers();
    if (e.qtPlatform.empty()) {
        if (waylandSession) {
            choice.canRun = choice.wayland = true;
            choice.qtPlatform = kQtInWaylandSession;
        } else if (!e.display.empty() && e.xAnswers()) {
            choice.canRun = true;
            choice.qtPlatform = kQtX;
            HoldInputOfTheCompositor(e, true, choice);
        } else {
            choice.problem = Problem(e);
        }
        return choice;
    }
    // The user's platform: it runs when one of those listed can, as Qt tries them in turn.
    choice.wayland = waylandSession;
    for (const std::string& name : Split(e.qtPlatform)) {
        if (name == kQtX) {
            choice.canRun = !e.display.empty() && e.xAnswers();
            HoldInputOfTheCompositor(e, false, choice);
            if (!choice.refusal.empty())
                return choice;
        } else if (IsWaylandPlatform(name)) {
            choice.canRun = waylandSession || e.waylandAnswers();
        } else {
            choice.canRun = true; // offscreen, vnc, eglfs, ...: no display of ours to check
        }
        if (choice.canRun)
            return choice;
    }
    choice.problem = Problem(e) + " (Qt platform " + e.qtPlatform + ")";
    return choice;
}
