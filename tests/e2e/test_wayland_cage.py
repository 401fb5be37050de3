"""Under cage, which has neither the layer shell nor the viewporter and makes each full-screen
window as large as all its outputs together, the box shows whole at once and moves over both
outputs and across the seam: it is placed by the area the compositor gave."""

import unittest

from cagesession import CageSession, OUTPUTS
from travel import TRAVEL_SECONDS, rerun_on_slow_draw, wait_for_travel
from wayland import WaylandTest

FAST = {"Speed": "50"}
PLACES = {"first", "second", "across"}
SAMPLE_SECONDS = 0.2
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
        seen = set()

        def seen_everywhere():
            sprite = self.sighting()
            self.assertIsNotNone(sprite, "the box vanished")
            if sprite.x + sprite.width <= seam:
                seen.add("first")
            elif sprite.x >= seam:
                seen.add("second")
            else:
                seen.add("across")
            return seen == PLACES

        wait_for_travel(seen_everywhere, TRAVEL_SECONDS,
                        lambda: f"the box on both outputs and across (seen only {sorted(seen)})",
                        poll=SAMPLE_SECONDS)
        self.assertTrue(program.running(), program.describe())


if __name__ == "__main__":
    unittest.main()
