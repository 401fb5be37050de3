"""Inside xscreensaver itself (Debian's package), with the program as its package installs it and
nothing in ~/.xscreensaver but the README's programs: line and the choice of it: the daemon runs
one saver per monitor, each shows the box turning and drifting, and a key ends them all;
xscreensaver-settings' preview pane runs it, and a full-screen preview beside the pane's saver
leaves both running."""

import time
import unittest

import xwindows
from hostsession import END_SECONDS, TWO_MONITORS, HostTest
from recipes import PROGRAMS_LINE, readme_line
from saver import settle
from waiting import wait_until

DAEMON_SECONDS = 20
# As xscreensaver-settings writes it once Skelbin, the only program listed, is chosen.
CHOICE = "mode:\t\tone\nselected:\t0\n"
STEADY_SECONDS = 3  # the savers keep running this long, not restarted


def xscreensaver_file():
    found = readme_line(PROGRAMS_LINE, "xscreensaver programs:")
    return CHOICE + "programs:\t\t\\\n" + found.group(1) + "\n\n"


class XscreensaverChecks:
    def start_daemon(self):
        self.write_home_file(".xscreensaver", xscreensaver_file())
        daemon = self.spawn(["xscreensaver", "-no-splash", "-verbose"])
        wait_until(lambda: self.command("-time", check=False) is not None, DAEMON_SECONDS,
                   "xscreensaver to answer")
        return daemon

    def command(self, *args, check=True):
        """xscreensaver-command's output; None when it failed and `check` is off."""
        return self.run_in_session(["xscreensaver-command", *args], timeout=DAEMON_SECONDS,
                                   check=check)

    def test_the_daemon_shows_the_box_on_every_monitor_and_a_key_ends_it(self):
        self.start_daemon()
        self.command("-activate")
        self.wait_for_sprite_on_every_monitor()
        pids = self.wait_for_savers(len(self.monitors()))
        self.assert_turns_and_drifts_on_every_monitor()
        time.sleep(STEADY_SECONDS)
        # The same savers, not ended and started again; no crash notice over any of them.
        self.assertEqual(pids, self.savers())
        self.wait_for_sprite_on_every_monitor()

        xwindows.keys(self.x, "a")
        self.assert_savers_end()
        self.assert_screen_uncovered()


class XscreensaverOneMonitor(XscreensaverChecks, HostTest):
    def test_the_settings_pane_runs_it_and_a_full_screen_preview_runs_beside_it(self):
        self.start_daemon()
        settings = self.spawn(["xscreensaver-settings"])
        pid = self.wait_for_moving_box_in_pane()

        # What the settings' Preview button asks the daemon for (its DEMO message).
        self.command("-demo", "1")
        self.wait_for_sprite_on_every_monitor()
        self.assert_turns_and_drifts_on_every_monitor()
        settle()
        self.assertIn(pid, self.savers(), "the pane's saver ended when the preview started")
        self.assertEqual(2, len(self.savers()), self.savers())

        xwindows.keys(self.x, "a")
        wait_until(lambda: self.savers() == [pid], END_SECONDS,
                   lambda: f"only the pane's saver {pid} left: {self.savers()}")
        self.stop_group(settings)
        self.assert_savers_end()


class XscreensaverTwoMonitors(XscreensaverChecks, HostTest):
    MONITORS = TWO_MONITORS


if __name__ == "__main__":
    unittest.main()
