#pragma once
// The D-Bus names the watcher speaks to: mutter's idle monitor and GNOME's session manager.

inline constexpr char kMutterIdleMonitorName[] = "org.gnome.Mutter.IdleMonitor";
inline constexpr char kMutterIdleMonitorPath[] = "/org/gnome/Mutter/IdleMonitor/Core";
inline constexpr char kMutterIdleMonitorInterface[] = "org.gnome.Mutter.IdleMonitor";
inline constexpr char kSessionManagerName[] = "org.gnome.SessionManager";
inline constexpr char kSessionManagerPath[] = "/org/gnome/SessionManager";
inline constexpr char kSessionManagerInterface[] = "org.gnome.SessionManager";
// The session manager's inhibitor flag that keeps the session from being marked idle.
inline constexpr unsigned kInhibitIdle = 8;
