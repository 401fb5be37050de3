#!/usr/bin/python3
"""A stand-in for systemd-logind on a private bus, as much of it as xss-lock uses: the manager
finds the one session and hands out a sleep delay lock, the session takes the hints xss-lock
gives it. Every call is written to standard output, one line each. SIGUSR1 makes the session
send Lock, as `loginctl lock-session` does.

Debian's python3 with python3-dbus and python3-gi (the tests' own interpreter need not have
them).   logind_standin.py BUS_ADDRESS"""

import os
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.login1"
MANAGER_PATH = "/org/freedesktop/login1"
MANAGER = "org.freedesktop.login1.Manager"
SESSION_PATH = "/org/freedesktop/login1/session/_31"
SESSION = "org.freedesktop.login1.Session"


def note(text):
    print(text, flush=True)


class Session(dbus.service.Object):
    @dbus.service.method(SESSION, in_signature="b")
    def SetLockedHint(self, locked):
        note(f"SetLockedHint {bool(locked)}")

    @dbus.service.method(SESSION, in_signature="b")
    def SetIdleHint(self, idle):
        note(f"SetIdleHint {bool(idle)}")

    @dbus.service.signal(SESSION)
    def Lock(self):
        note("Lock")

    @dbus.service.signal(SESSION)
    def Unlock(self):
        note("Unlock")


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, MANAGER_PATH)
        self._delay_locks = []

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, session_id):
        note(f"GetSession {session_id}")
        return SESSION_PATH

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetSessionByPID(self, pid):
        note("GetSessionByPID")
        return SESSION_PATH

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        note(f"Inhibit {what} {mode}")
        read_end, write_end = os.pipe()
        self._delay_locks.append(read_end)  # held, as logind holds its end
        return dbus.types.UnixFd(write_end)

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, starting):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    name = dbus.service.BusName(SERVICE, bus)
    Manager(bus)
    session = Session(bus, SESSION_PATH)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, lambda: session.Lock() or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
    note(f"ready {name.get_name()}")
    loop.run()


if __name__ == "__main__":
    main()
