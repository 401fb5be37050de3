"""On wlroots' software renderer (sway's headless back end, pixman), every pixel of every output
is the saver's, at the common monitor sizes and at whole and fractional scales: no row or column
of the desktop shows at an edge."""

import time
import unittest

from swayheadless import HeadlessSway, desktop_pixels, uncovered_lines
from wayland import WaylandTest
from waylandsession import DESKTOP_RGB
from xharness import WINDOW_SECONDS, wait_until

# (width, height, scale), side by side in this order.
MODES = (
    (1920, 1080, 1),
    (1920, 1200, 1),
    (2560, 1440, 1),
    (1440, 900, 1),
    (1366, 768, 1),
    (1280, 1024, 1),
    (3840, 2160, 1),
    (3840, 2160, 2),
    (2560, 1440, 1.5),
)
# A repaint of an output after its surface came takes a frame or two.
SETTLE_SECONDS = 1


class WaylandEdges(WaylandTest):

    @classmethod
    def make_session(cls, log_dir):
        return HeadlessSway(log_dir, MODES)

    def park_pointer(self):
        pass  # no input device here

    def screenshot(self):
        # For the picture a failure leaves: the first output (grim's whole layout would take
        # the densest output's scale, far too large a picture).
        return self.session.output_shot(self.session.names[0])

    def covered_in_the_middle(self, name):
        shot = self.session.output_shot(name)
        return shot.pixel(shot.width // 2, shot.height // 2) != DESKTOP_RGB

    def shows_desktop_anywhere(self):
        return any(desktop_pixels(self.session.output_shot(name), DESKTOP_RGB)
                   for name in self.session.names)

    def test_every_pixel_of_every_output_is_covered(self):
        self.assertTrue(self.shows_desktop_anywhere(), "the desktop is not seen to begin with")
        program = self.start_saver()
        wait_until(lambda: all(self.covered_in_the_middle(n) for n in self.session.names),
                   WINDOW_SECONDS, "every output to be covered")
        time.sleep(SETTLE_SECONDS)
        for name, (width, height, scale) in zip(self.session.names, MODES):
            with self.subTest(mode=f"{width}x{height} at scale {scale}"):
                shot = self.session.output_shot(name)
                self.assertEqual((shot.width, shot.height), (width, height))
                bare = desktop_pixels(shot, DESKTOP_RGB)
                self.assertEqual(bare, 0, f"{bare} pixels of the desktop show: "
                                 f"{uncovered_lines(shot, DESKTOP_RGB)}")
        self.assertTrue(program.running(), program.describe())


if __name__ == "__main__":
    unittest.main()
