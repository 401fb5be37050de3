"""The README's lines that start the saver after idle time, run as written with the program as its
package installs it, only the idle time cut short: xautolock's, and xss-lock's against a
stand-in for systemd-logind on a private bus (no logind runs here). Each starts the saver once
the screen is idle and a key ends it; xss-lock starts it again when idle again, and when the
session is locked. The man page gives the same lines as the README. (swayidle's line runs in
test_wayland_session; xscreensaver's, mate-screensaver's and xsecurelock's in test_host_*.)"""

import os
import select
import signal
import subprocess
import time
import unittest

import xwindows
from hostsession import HostTest
from recipes import (AFTER_IDLE_LINE, AUTOSTART_LINE, MATE_LINE, PROGRAMS_LINE, XAUTOLOCK_LINE, XSECURELOCK_LINE, XSS_LOCK_LINE,
                     man_page_examples, readme_line)
from test_wayland_session import SWAYIDLE_LINE
from waiting import wait_until

STANDIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "logind_standin.py")
# Debian's interpreter, which has python3-dbus and python3-gi.
SYSTEM_PYTHON = "/usr/bin/python3"
XAUTOLOCK_MINUTES = 1  # the least xautolock takes
XSS_SECONDS = 2
# xautolock looks at the clock once every few seconds, on a loaded machine.
XAUTOLOCK_START_SECONDS = XAUTOLOCK_MINUTES * 60 + 30
XSS_START_SECONDS = 20
STANDIN_SECONDS = 20
PIPE_READ_BYTES = 4096
# Every line the README gives for a host or an idle watcher, which the man page gives too.
DOCUMENTED_LINES = ((XAUTOLOCK_LINE, "xautolock"), (XSS_LOCK_LINE, "xss-lock"),
                    (SWAYIDLE_LINE, "swayidle"), (PROGRAMS_LINE, "xscreensaver programs:"),
                    (XSECURELOCK_LINE, "xsecurelock"), (MATE_LINE, "mate-screensaver"),
                    (AFTER_IDLE_LINE, "vantusav --after-idle"), (AUTOSTART_LINE, "autostart"))


class IdleRecipes(HostTest):
    def assert_idle_starts_and_a_key_ends(self, timeout, rounds=1):
        """`rounds` > 1: idle again after the key, the saver starts again."""
        for _ in range(rounds):
            self.wait_for_sprite_on_every_monitor(timeout=timeout)
            self.wait_for_savers(1)
            self.assert_turns_and_drifts_on_every_monitor()
            xwindows.keys(self.x, "a")
            self.assert_savers_end()
            self.assert_screen_uncovered()

    def test_the_xautolock_line_starts_the_saver_after_idle_time(self):
        found = readme_line(XAUTOLOCK_LINE, "xautolock")
        command = found.group(1).replace(f"-time {found.group(2)}",
                                         f"-time {XAUTOLOCK_MINUTES}")
        self.spawn(["sh", "-c", command], log="xautolock")
        self.assertEqual([], self.savers(), "the saver came at once")
        self.assert_idle_starts_and_a_key_ends(XAUTOLOCK_START_SECONDS)

    def start_logind_standin(self):
        """A private bus as the system bus, with the stand-in on it: the bus's address and the
        stand-in's process, whose output names each call it answers."""
        bus = os.path.join(self.host_home.runtime, "system_bus")
        address = f"unix:path={bus}"
        self.spawn(["dbus-daemon", "--session", "--nofork", f"--address={address}"],
                   log="system-bus")
        wait_until(lambda: os.path.exists(bus), STANDIN_SECONDS, "the private bus")
        standin = self.spawn([SYSTEM_PYTHON, self.runner.copy(STANDIN), address], log="logind",
                             stdout=subprocess.PIPE)
        # Its first line once it has the name on the bus.
        self.wait_for_call(standin, "ready")
        return address, standin

    def wait_for_call(self, standin, name):
        """Reads the stand-in's lines until one names the call `name` (or one of that prefix)."""
        lines = []
        text = b""
        deadline = time.monotonic() + STANDIN_SECONDS
        while time.monotonic() < deadline:
            ready, _, _ = select.select([standin.stdout], [], [], deadline - time.monotonic())
            chunk = os.read(standin.stdout.fileno(), PIPE_READ_BYTES) if ready else b""
            if ready and not chunk:
                break  # it ended
            text += chunk
            *complete, text = text.split(b"\n")
            lines += [line.decode("utf-8", "replace") for line in complete]
            if any(line.startswith(name) for line in lines):
                return
        self.fail(f"no {name} call within {STANDIN_SECONDS} s; calls: {lines}")

    def test_the_xss_lock_line_starts_the_saver_on_the_servers_screen_saver_event(self):
        found = readme_line(XSS_LOCK_LINE, "xss-lock")
        command = found.group(1).replace(f"xset s {found.group(2)}", f"xset s {XSS_SECONDS}")
        address, _standin = self.start_logind_standin()
        self.spawn(["sh", "-c", command], log="xss-lock",
                   env=self.session_env(DBUS_SYSTEM_BUS_ADDRESS=address))
        self.assert_idle_starts_and_a_key_ends(XSS_START_SECONDS, rounds=2)

    def test_the_xss_lock_line_starts_the_saver_when_the_session_is_locked(self):
        # As written: the screen saver event would come only after the README's idle time.
        command = readme_line(XSS_LOCK_LINE, "xss-lock").group(1)
        address, standin = self.start_logind_standin()
        self.spawn(["sh", "-c", command], log="xss-lock",
                   env=self.session_env(DBUS_SYSTEM_BUS_ADDRESS=address))
        # Once xss-lock has asked for its session, it listens for the session's Lock.
        self.wait_for_call(standin, "GetSession")
        self.assertEqual([], self.savers(), "the saver came at once")
        standin.send_signal(signal.SIGUSR1)  # what loginctl lock-session makes logind do
        self.wait_for_sprite_on_every_monitor(timeout=XSS_START_SECONDS)
        self.wait_for_savers(1)
        xwindows.keys(self.x, "a")
        self.assert_savers_end()

    def test_the_man_page_gives_the_readme_lines(self):
        examples = man_page_examples()
        for pattern, what in DOCUMENTED_LINES:
            with self.subTest(what):
                line = readme_line(pattern, what).group(1).strip()
                # The man page may put each command of the line on a line of its own.
                self.assertIn(line.replace(" && ", "\n"), examples.replace(" && ", "\n"))


if __name__ == "__main__":
    unittest.main()
