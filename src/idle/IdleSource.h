#pragma once
// Where the idle watcher takes the idle time from, decided once at its start from the session's
// facts: mutter's idle monitor on the session bus under GNOME (and in a Wayland session whose
// compositor offers no idle protocol), the compositor's idle protocol in another Wayland
// session, the X server's screen-saver extension on X. Never X in a Wayland session: its X
// server is Xwayland, which sees the input of its own clients only.

#include <string>

enum class TIdleSource { None, MutterIdleMonitor, ExtIdleNotify, KdeIdle, XScreenSaver };

struct IdleFacts {
    std::string sessionType;    // XDG_SESSION_TYPE
    std::string currentDesktop; // XDG_CURRENT_DESKTOP, ":"-separated
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY
    bool waylandAnswers = false;
    bool extIdleNotify = false;     // the compositor offers ext_idle_notifier_v1
    bool kdeIdle = false;           // the compositor offers org_kde_kwin_idle
    bool mutterIdleMonitor = false; // org.gnome.Mutter.IdleMonitor has an owner on the bus
    bool xAnswers = false;
    bool xScreenSaver = false; // that X server has the MIT-SCREEN-SAVER extension
};

struct IdleSourceChoice {
    TIdleSource source = TIdleSource::None;
    std::string problem; // why there is none, for the one line the watcher prints
};

IdleSourceChoice ChooseIdleSource(const IdleFacts& facts);

// The source's name as the watcher's messages give it.
const char* IdleSourceName(TIdleSource source);
