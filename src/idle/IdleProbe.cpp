/*
 * Gathers the session's facts over short-lived connections to the Wayland compositor, the session
 * bus and the X server, each closed again before the next is opened. A service that cannot be
 * reached leaves its flags false, so the probe itself has no failure to report. The Wayland probe
 * has to come before the X one, because its answer helps decide whether the X server is asked at
 * all.
 */
#include "IdleProbe.h"

#include "Environment.h"
#include "IdleNames.h"

#include <dbus/dbus.h>
#include <ext-idle-notify-v1-client-protocol.h>
#include <idle-client-protocol.h>
#include <wayland-client.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kWaylandSessionType[] = "wayland";

// Runs inside the roundtrip of ProbeWayland, once for each global the compositor announces; data
// is the IdleFacts handed over with the listener.
void RegistryGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    auto* facts = static_cast<IdleFacts*>(data);
    if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        facts->extIdleNotify = true;
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        facts->kdeIdle = true;
}

void RegistryGlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {RegistryGlobal, RegistryGlobalRemove};

void ProbeWayland(IdleFacts& facts) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &facts);
    // The compositor announces its globals before it answers the roundtrip, so the protocol flags
    // are settled when this returns.
    facts.waylandAnswers = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

void ProbeSessionBus(IdleFacts& facts) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection belongs to this function alone and must be closed before its last
    // reference is dropped; a shared one may not be closed this way.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (bus != nullptr) {
        // Bus connections end the whole process on disconnect by default, which would take the
        // watcher down with the bus.
        dbus_connection_set_exit_on_disconnect(bus, FALSE);
        facts.mutterIdleMonitor = dbus_bus_name_has_owner(bus, kMutterIdleMonitorName, &error);
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    dbus_error_free(&error);
}

void ProbeX(IdleFacts& facts) {
    xcb_connection_t* x = xcb_connect(facts.display.c_str(), nullptr);
    // xcb_connect returns a connection object even on failure, so the error is asked for
    // separately and xcb_disconnect is due in both cases.
    facts.xAnswers = xcb_connection_has_error(x) == 0;
    if (facts.xAnswers) {
        // The reply is cached by the connection: it is not freed here, and must be read before the
        // disconnect.
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(x, &xcb_screensaver_id);
        facts.xScreenSaver = extension != nullptr && extension->present;
    }
    xcb_disconnect(x);
}

} // namespace

IdleFacts ProbeIdleFacts() {
    IdleFacts facts;
    facts.sessionType = EnvironmentValue("XDG_SESSION_TYPE");
    facts.currentDesktop = EnvironmentValue("XDG_CURRENT_DESKTOP");
    facts.waylandDisplay = EnvironmentValue("WAYLAND_DISPLAY");
    facts.display = EnvironmentValue("DISPLAY");
    if (!facts.waylandDisplay.empty())
        ProbeWayland(facts);
    // The program's start has named a bus that starts nothing when the session has none.
    ProbeSessionBus(facts);
    // Never in a Wayland session, where the X server is no source: GNOME would start its
    // Xwayland for the question.
    const bool wayland = facts.waylandAnswers || facts.sessionType == kWaylandSessionType;
    if (!facts.display.empty() && !wayland)
        ProbeX(facts);
    return facts;
}
