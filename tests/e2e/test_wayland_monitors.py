"""Outputs of different sizes in a Wayland session (sway's headless back end): a smaller output
centred above a wider one leaves two corners of the box around them that no output shows, the
top-left one where the box is placed at the start among them. The box is always seen whole: the
picture of every output together (grim's layout) holds exactly one whole box."""

import time
import unittest

from swayheadless import HeadlessSway
from wayland import WaylandTest
from xharness import WINDOW_SECONDS, wait_until

# (width, height, scale) and where each lies: the smaller one above, centred on the wider one.
OUTPUTS = ((640, 480, 1), (1024, 768, 1))
POSITIONS = ((192, 0), (0, 480))
SPEED = 50
RUN_SECONDS = 15


class WaylandMonitors(WaylandTest):

    @classmethod
    def make_session(cls, log_dir):
        return HeadlessSway(log_dir, OUTPUTS, positions=POSITIONS)

    def park_pointer(self):
        pass  # no input device here

    def screenshot(self):
        return self.session.screenshot()

    def test_the_box_is_always_wholly_on_an_output(self):
        program = self.start_saver({"Speed": str(SPEED)})
        # A box cut by what no output shows fails the wait as it fails the run.
        wait_until(self.sighting, WINDOW_SECONDS, "the box")
        samples = 0
        start = time.monotonic()
        while time.monotonic() - start < RUN_SECONDS:
            self.assertIsNotNone(self.sighting(), f"the box vanished after {samples} samples")
            samples += 1
        self.assertTrue(program.running(), program.describe())
        print(f"\n{samples} samples")


if __name__ == "__main__":
    unittest.main()
