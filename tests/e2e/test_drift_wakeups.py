"""While the box drifts, the saver wakes about once a tick and uses next to no CPU: its loop
sleeps on its descriptors between ticks. A loop that spun, or woke for nothing between ticks,
would still draw the box, so only the counts show it."""

import time
import unittest

from cpuload import load_over, wakeups
from saver import SaverTest
from wayland import WaylandTest

TICK_SECONDS = 0.2
WATCH_SECONDS = 6
# A tick, and now and then the display server's answer to it (a buffer released on Wayland):
# well under this many; a loop that spun would make thousands.
MOST_WAKEUPS_PER_TICK = 4
# A saver that drifts uses well under 1 % of a core; a spinning loop uses all of it.
MOST_CORE_SHARE = 0.05
# The box is up, and the pictures have gone to the server once.
SETTLE_SECONDS = 4


class DriftChecks:
    """Shared by the X and the Wayland runs."""

    def wait_for_drift(self, program):
        raise NotImplementedError

    def test_the_drifting_saver_wakes_once_a_tick(self):
        program = self.start_saver({"Speed": "50"})
        self.wait_for_drift(program)
        time.sleep(SETTLE_SECONDS)
        before = wakeups(program.pid)
        start = time.monotonic()
        (share,) = load_over([program.pid], WATCH_SECONDS)
        ticks = (time.monotonic() - start) / TICK_SECONDS
        woke = wakeups(program.pid) - before
        self.assertTrue(program.running(), program.describe())
        # The count can fail: the saver does wake for its ticks.
        self.assertGreater(woke, ticks / 2, "the saver hardly woke: did it tick?")
        self.assertLess(woke, MOST_WAKEUPS_PER_TICK * ticks,
                        f"{woke} wake-ups in {ticks:.0f} ticks")
        self.assertLess(share, MOST_CORE_SHARE, f"{100 * share:.1f} % of a core")


class DriftOnX(DriftChecks, SaverTest):

    def wait_for_drift(self, program):
        self.wait_for_saver(program)
        self.wait_for_sprite()


class DriftOnWayland(DriftChecks, WaylandTest):

    def wait_for_drift(self, program):
        self.wait_for_sprite()


if __name__ == "__main__":
    unittest.main()
