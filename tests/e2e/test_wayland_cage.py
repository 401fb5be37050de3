"""Under cage, which has neither the layer shell nor the viewporter and makes each full-screen
window as large as all its outputs together, the box shows whole at once and moves over both
outputs and across the seam: it is placed by the area the compositor gave."""

import unittest

from cagesession import CageSession, OUTPUTS
from travel import rerun_on_slow_draw
from wayland import WaylandTest

FAST = {"Speed": "50"}
# The limit for the first sight of the box, as a generous time-out.
FIRST_BOX_SECONDS = 5


class WaylandCage(WaylandTest):

    @classmethod
    def make_session(cls, log_dir):
        return CageSession(log_dir)

    def park_pointer(self):
        pass  # no test here moves it

    def screenshot(self):
        # Without the pointer: cage sends no entry before the pointer first moves, so its
        # picture stays where cage put it (the input side is not what this module checks).
        return self.session.screenshot(with_pointer=False)

    @rerun_on_slow_draw()
    def test_the_box_shows_at_once_and_moves_over_both_outputs(self):
        seam = OUTPUTS["X11-2"][0]
        program = self.start_saver(FAST)
        self.wait_for_sprite(FIRST_BOX_SECONDS)
        self.wait_for_box_on_both_sides_of(seam)
        self.assertTrue(program.running(), program.describe())


if __name__ == "__main__":
    unittest.main()
