/*
 * Maps the probed facts to one idle source, or to a text saying why there is none, and asks
 * nothing of the system itself. ChooseIdleSource tests the sources in order of preference and the
 * first match wins. The two problem texts are built only after their branch, Wayland or X, has run
 * out of sources.
 */
#include "IdleSource.h"

#include <sstream>

namespace {

constexpr char kWaylandSessionType[] = "wayland";
constexpr char kGnomeDesktop[] = "GNOME";

// Compares whole entries, case included: "ubuntu:GNOME" names GNOME, while "GNOME-Classic" alone
// does not.
bool NamesDesktop(const std::string& list, const std::string& desktop) {
    std::stringstream in(list);
    for (std::string entry; std::getline(in, entry, ':');)
        if (entry == desktop)
            return true;
    return false;
}

std::string Setting(const char* variable, const std::string& value) {
    return value.empty() ? std::string(variable) + " is not set"
                         : std::string(variable) + "=" + value;
}

// With no display named this reads "WAYLAND_DISPLAY is not set"; with wayland-0 named but silent,
// "WAYLAND_DISPLAY=wayland-0 does not answer".
std::string WaylandProblem(const IdleFacts& f) {
    if (!f.waylandAnswers)
        return "a Wayland session, but " + Setting("WAYLAND_DISPLAY", f.waylandDisplay) +
               (f.waylandDisplay.empty() ? "" : " does not answer");
    return "the Wayland compositor offers no idle protocol (ext-idle-notify-v1 or KDE's "
           "org_kde_kwin_idle), and no org.gnome.Mutter.IdleMonitor is on the session bus";
}

std::string XProblem(const IdleFacts& f) {
    if (f.display.empty())
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (!f.xAnswers)
        return Setting("DISPLAY", f.display) + " does not answer";
    return "the X server on " + Setting("DISPLAY", f.display) +
           " has no MIT-SCREEN-SAVER extension";
}

} // namespace

IdleSourceChoice ChooseIdleSource(const IdleFacts& f) {
    // Either sign is enough. A session of type "wayland" whose compositor stays silent still
    // counts, so it ends in a Wayland problem text rather than falling through to X.
    const bool wayland = f.waylandAnswers || f.sessionType == kWaylandSessionType;
    const bool gnome = NamesDesktop(f.currentDesktop, kGnomeDesktop);
    // The session type alone does not count here, since protocols are known only from a compositor
    // that answered.
    const bool waylandProtocol = f.waylandAnswers && (f.extIdleNotify || f.kdeIdle);
    // GNOME's own idle time, which its session manager's inhibitors go with, also on its X
    // session; and the only one where its compositor offers no protocol.
    if (f.mutterIdleMonitor && (gnome || (wayland && !waylandProtocol)))
        return {TIdleSource::MutterIdleMonitor, {}};
    if (wayland) {
        if (f.waylandAnswers && f.extIdleNotify)
            return {TIdleSource::ExtIdleNotify, {}};
        if (f.waylandAnswers && f.kdeIdle)
            return {TIdleSource::KdeIdle, {}};
        return {TIdleSource::None, WaylandProblem(f)};
    }
    if (f.xAnswers && f.xScreenSaver)
        return {TIdleSource::XScreenSaver, {}};
    // Outside GNOME and Wayland, mutter's monitor is the last resort, taken when the X server does
    // not answer or lacks the extension.
    if (f.mutterIdleMonitor)
        return {TIdleSource::MutterIdleMonitor, {}};
    return {TIdleSource::None, XProblem(f)};
}

const char* IdleSourceName(TIdleSource source) {
    switch (source) {
    case TIdleSource::MutterIdleMonitor:
        return "mutter's idle monitor";
    case TIdleSource::ExtIdleNotify:
        return "the compositor's ext-idle-notify-v1";
    case TIdleSource::KdeIdle:
        return "the compositor's org_kde_kwin_idle";
    case TIdleSource::XScreenSaver:
        return "the X server's screen-saver extension";
    case TIdleSource::None:
        break;
    }
    return "none";
}
