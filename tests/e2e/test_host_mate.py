"""Inside mate-screensaver (Debian's package) on a session bus of its own, with the program as its
package installs it and nothing made by hand but the README's line that chooses Skelbin:
mate-screensaver-preferences finds the entry and previews it in its pane, and
mate-screensaver-command --activate shows the box turning and drifting in mate's window on each
monitor until a key ends it.

One monitor only: mate-screensaver takes its monitors from GTK, which sees none of the monitors
that xrandr --setmonitor adds without an output (the only kind Xvfb can have)."""

import os
import unittest

import installed
import xwindows
from hostsession import HostTest
from recipes import MATE_LINE, readme_line
from waiting import wait_until

BUS_SECONDS = 20


class MateChecks:
    def start_session(self):
        """A session bus, the README's line, and mate-screensaver as a MATE session starts it."""
        bus = os.path.join(self.host_home.runtime, "bus")
        self.env = self.session_env(DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}")
        self.spawn(["dbus-daemon", "--session", "--nofork", f"--address=unix:path={bus}"],
                   env=self.env)
        wait_until(lambda: os.path.exists(bus), BUS_SECONDS, "the session bus")
        self.run_in_session(["sh", "-c", readme_line(MATE_LINE, "mate-screensaver").group(1)],
                            env=self.env)
        # Locking asks for a password to end the saver; the tests' user has none.
        self.run_in_session(["gsettings", "set", "org.mate.screensaver", "lock-enabled",
                             "false"], env=self.env)
        self.spawn(["mate-screensaver", "--no-daemon", "--debug"], env=self.env)
        wait_until(lambda: self.command("--query", check=False) is not None, BUS_SECONDS,
                   "mate-screensaver on the session bus")

    def command(self, *args, check=True):
        return self.run_in_session(["mate-screensaver-command", *args], env=self.env,
                                   timeout=BUS_SECONDS, check=check)

    def test_activate_shows_the_box_on_every_monitor_and_a_key_ends_it(self):
        self.start_session()
        self.command("--activate")
        self.wait_for_sprite_on_every_monitor()
        pids = self.wait_for_savers(len(self.monitors()))
        for pid in pids:
            self.assertTrue(installed.environment_of(pid).get("XSCREENSAVER_WINDOW"),
                            f"saver {pid} does not draw into mate's window")
        self.assert_turns_and_drifts_on_every_monitor()
        self.assertEqual(pids, self.savers(), "a saver was started again")

        xwindows.keys(self.x, "a")
        self.assert_savers_end()
        self.assert_screen_uncovered()


class MateOneMonitor(MateChecks, HostTest):
    def test_the_preferences_list_the_saver_and_preview_it_in_their_pane(self):
        self.start_session()
        preferences = self.spawn(["mate-screensaver-preferences"], env=self.env)
        self.wait_for_moving_box_in_pane()
        self.stop_group(preferences)
        self.assert_savers_end()


if __name__ == "__main__":
    unittest.main()
