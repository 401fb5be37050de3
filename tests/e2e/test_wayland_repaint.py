"""While the box drifts over outputs side by side and across their seams, the compositor
repaints only around it: never a whole output (a picture reaching past its output's edge makes
sway repaint all of that output at every move). sway's own count, from its damage before each
frame (damage-count.c preloaded)."""

import time
import unittest

from swaydamage import CountedSway
from wayland import WaylandTest
from xharness import WINDOW_SECONDS, wait_until

# Narrow outputs, so that the box lies across a seam much of the time.
OUTPUTS = [(320, 768, 1)] * 4
FAST = {"Speed": "50"}
WATCH_SECONDS = 10
TICK_SECONDS = 0.2
SPRITE_PIXELS = 135 * 269
# The outputs' first frames after the saver came may be whole: they are left out.
SETTLE_SECONDS = 1


class WaylandRepaint(WaylandTest):

    @classmethod
    def make_session(cls, log_dir):
        return CountedSway(log_dir, OUTPUTS, cls.config.helper("VANTUSAV_E2E_DAMAGE_COUNT"))

    def park_pointer(self):
        pass  # no input device here

    def screenshot(self):
        return self.session.screenshot()

    def test_no_output_is_repainted_whole_while_the_box_drifts(self):
        program = self.start_saver(FAST)
        wait_until(self.session.covered, WINDOW_SECONDS, "every output to be covered")
        time.sleep(SETTLE_SECONDS)
        mark = self.session.damage_mark()
        time.sleep(WATCH_SECONDS)
        frames = self.session.frames_since(mark)
        self.assertTrue(program.running(), program.describe())
        # The count can fail: the box's moves are repainted.
        self.assertGreater(sum(f.pixels for f in frames), SPRITE_PIXELS, "nothing repainted")
        whole = [f for f in frames if f.whole]
        self.assertEqual(len(whole), 0, f"{len(whole)} of {len(frames)} frames in "
                         f"{WATCH_SECONDS} s repainted a whole output")
        # About the box's old and new place a tick, not more.
        ticks = WATCH_SECONDS / TICK_SECONDS
        self.assertLess(sum(f.pixels for f in frames) / ticks, 3 * SPRITE_PIXELS)


if __name__ == "__main__":
    unittest.main()
