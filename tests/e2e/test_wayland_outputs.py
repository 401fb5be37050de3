"""In a Wayland session, an output added while the saver runs is covered at once, and the box
moves over it too (the area is the box around every output)."""

import time
import unittest

from wayland import WaylandTest, shows_desktop
from xharness import WINDOW_SECONDS, wait_until

FAST = {"Speed": "50"}
SAMPLES = 5
SAMPLE_SECONDS = 0.2
# At speed 50 the box crosses the outputs in a few seconds; the velocities are random.
TRAVEL_SECONDS = 60


class WaylandOutputChanges(WaylandTest):

    def test_follows_an_output_added_while_it_runs(self):
        program = self.start_saver(FAST)
        self.wait_for_sprite()

        # The window of the new output, put in its place, takes sway's pointer there: the
        # first movement report, which only records (see WaylandSession.add_output).
        added = self.session.add_output()
        x, _y, width, _h = self.session.outputs()[added]
        self.assertEqual(self.session.area()[2], x + width)
        # Black at once on the new output too, and the box goes there.
        wait_until(lambda: not shows_desktop(self.screenshot()), WINDOW_SECONDS,
                   "the new output to be covered")
        wait_until(lambda: (lambda s: s and s.x + s.width > x)(self.sighting()),
                   TRAVEL_SECONDS, "the box to reach the new output")
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(), "the box left the outputs")
            time.sleep(SAMPLE_SECONDS)
        self.assert_still_saving(program)


if __name__ == "__main__":
    unittest.main()
