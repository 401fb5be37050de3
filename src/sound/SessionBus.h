#pragma once
// Where the sound libraries look for the user's session bus. With none named, D-Bus's library
// starts one of its own through dbus-launch, which outlives the saver and writes under ~/.dbus.
// Only the well-known place of a session's bus is named then, so that nothing is started.

#include <optional>
#include <string>

// The address to name in DBUS_SESSION_BUS_ADDRESS, given that variable's value and
// XDG_RUNTIME_DIR's (null when unset); nothing when the one already set is to stay.
std::optional<std::string> SessionBusAddressWithoutAutolaunch(const char* address,
                                                              const char* runtimeDir);

// Sets DBUS_SESSION_BUS_ADDRESS as above. Changes the environment: call before any thread that
// may read it runs.
void KeepSessionBusFromAutolaunching();
