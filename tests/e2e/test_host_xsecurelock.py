"""Inside xsecurelock (Debian's package), started by the README's line with the program as its
package installs it and nothing in ~/.xscreensaver but the README's programs: line: a saver per
monitor, each showing the box turning and drifting, none started again and again; input leaves
the lock (and its savers) in place; the lock's end ends every saver."""

import os
import signal
import time
import unittest

import installed
import xwindows
from hostsession import TWO_MONITORS, HostTest
from recipes import PROGRAMS_LINE, XSECURELOCK_LINE, readme_line
from saver import settle
from waiting import wait_until

LOCK_SECONDS = 20
LOCK_POLL_SECONDS = 1
# The storm: 13 to 51 starts in this time.
STEADY_SECONDS = 6


class XsecurelockChecks:
    def test_a_saver_on_each_monitor_runs_until_the_lock_ends(self):
        programs = readme_line(PROGRAMS_LINE, "xscreensaver programs:").group(1)
        line = readme_line(XSECURELOCK_LINE, "xsecurelock").group(1)
        # Only the README's line in the programs: list, as a user who added it to an empty file.
        self.write_home_file(".xscreensaver", "programs:\t\t\\\n" + programs + "\n\n")
        autolock = self.spawn(["sh", "-c", line], log="xautolock")
        # The README's idle time cut short: xautolock's own "lock now", once xautolock runs.
        def locked_now():
            self.run_in_session(["xautolock", "-locknow"], check=False)
            return self.savers()

        wait_until(locked_now, LOCK_SECONDS, "a saver under xsecurelock after xautolock -locknow",
                   poll=LOCK_POLL_SECONDS)
        self.wait_for_sprite_on_every_monitor()
        pids = self.wait_for_savers(len(self.monitors()))
        self.assert_turns_and_drifts_on_every_monitor()
        time.sleep(STEADY_SECONDS)
        self.assertEqual(pids, self.savers(), "savers ended and were started again")

        xwindows.keys(self.x, "a")
        settle()
        self.assertEqual(pids, self.savers(), "input ended a saver under the lock")

        [lock] = wait_until(lambda: installed.processes_named("xsecurelock", autolock.pid),
                            LOCK_SECONDS, "xsecurelock's process")
        os.kill(lock, signal.SIGTERM)
        self.assert_savers_end()
        self.assert_screen_uncovered()


class XsecurelockOneMonitor(XsecurelockChecks, HostTest):
    pass


class XsecurelockTwoMonitors(XsecurelockChecks, HostTest):
    MONITORS = TWO_MONITORS


if __name__ == "__main__":
    unittest.main()
