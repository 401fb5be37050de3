#!/usr/bin/python3
"""A stand-in for GNOME's session manager on a private bus, as much of it as an idle watcher
uses: Inhibit, Uninhibit and IsInhibited, with the signals InhibitorAdded and InhibitorRemoved.
It starts with one inhibitor held that keeps the session from being marked idle, as a video
player's call of Inhibit does; SIGUSR1 removes it. Every call is written to standard output,
one line each, and "ready" once it has the name on the bus.

Debian's python3 with python3-dbus and python3-gi (the tests' own interpreter need not have
them).   sessionmanager_standin.py BUS_ADDRESS"""

import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.gnome.SessionManager"
PATH = "/org/gnome/SessionManager"
MANAGER = "org.gnome.SessionManager"
INHIBIT_IDLE = 8
PLAYER = "video-player"


def note(text):
    print(text, flush=True)


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self._inhibitors = {}  # cookie: flags
        self._next = 1

    def _path(self, cookie):
        return dbus.ObjectPath(f"{PATH}/Inhibitor{cookie}")

    @dbus.service.method(MANAGER, in_signature="susu", out_signature="u")
    def Inhibit(self, app_id, toplevel, reason, flags):
        note(f"Inhibit {app_id} {flags}")
        cookie = self._next
        self._next += 1
        self._inhibitors[cookie] = int(flags)
        self.InhibitorAdded(self._path(cookie))
        return cookie

    @dbus.service.method(MANAGER, in_signature="u")
    def Uninhibit(self, cookie):
        note(f"Uninhibit {cookie}")
        if self._inhibitors.pop(int(cookie), None) is not None:
            self.InhibitorRemoved(self._path(cookie))

    @dbus.service.method(MANAGER, in_signature="u", out_signature="b")
    def IsInhibited(self, flags):
        held = any(f & int(flags) for f in self._inhibitors.values())
        note(f"IsInhibited {flags} {held}")
        return held

    @dbus.service.signal(MANAGER, signature="o")
    def InhibitorAdded(self, path):
        pass

    @dbus.service.signal(MANAGER, signature="o")
    def InhibitorRemoved(self, path):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    name = dbus.service.BusName(SERVICE, bus)
    manager = Manager(bus)
    player = manager.Inhibit(PLAYER, 0, "playing a video", INHIBIT_IDLE)

    def stop_playing():
        manager.Uninhibit(player)
        return GLib.SOURCE_REMOVE

    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, stop_playing)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop_quit)
    note("ready")
    LOOP.run()
    del name


LOOP = GLib.MainLoop()


def loop_quit():
    LOOP.quit()
    return GLib.SOURCE_REMOVE


if __name__ == "__main__":
    main()
