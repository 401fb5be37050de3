"""In a Wayland session, an output added while the saver runs is covered at once, and the box
moves over it too (the area is the box around every output); on an output of twice the density
the box is twice as large, each of its pixels a sharp 2x2 block."""

import time
import unittest

from spritefinder import SpriteError
from travel import TRAVEL_SECONDS, rerun_on_slow_draw, wait_for_travel
from wayland import WaylandTest, shows_desktop
from waylandsession import read_ppm
from xharness import WINDOW_SECONDS, wait_until

FAST = {"Speed": "50"}
SAMPLES = 5
SAMPLE_SECONDS = 0.2


class WaylandOutputChanges(WaylandTest):

    @rerun_on_slow_draw()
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
        wait_for_travel(lambda: (lambda s: s and s.x + s.width > x)(self.sighting()),
                        TRAVEL_SECONDS, "the box to reach the new output")
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(), "the box left the outputs")
            time.sleep(SAMPLE_SECONDS)
        self.assert_still_saving(program)



class WaylandHighDensity(WaylandTest):
    SCALE = 2

    def test_an_output_of_twice_the_density_shows_a_sharp_box_of_twice_the_size(self):
        # The first output at scale 2 (512x384 in the layout), the second right beside it.
        self.session.run(["swaymsg", "output", "X11-1", "scale", str(self.SCALE)])
        self.session.run(["swaymsg", "output", "X11-2", "position", "512", "0"])
        wait_until(lambda: self.session.outputs()["X11-1"][2:] == (512, 384) and
                   self.session.outputs()["X11-2"][0] == 512, WINDOW_SECONDS,
                   "the outputs to take their new scale and place")
        finder = self.pictures.sprite_finder(self.SCALE)
        # Slow: the box starts near the top-left corner, well inside the first output.
        program = self.start_saver({"Speed": "2"})

        def on_the_dense_output():
            # The output's own pixels, twice the layout's.
            shot = read_ppm(self.session.run(["grim", "-t", "ppm", "-o", "X11-1", "-"],
                                             binary=True))
            try:
                return finder.find(shot)
            except SpriteError:
                return None

        sprite = wait_until(on_the_dense_output, WINDOW_SECONDS,
                            "a sharp box of twice the size on the dense output")
        self.assertEqual((sprite.width, sprite.height),
                         (self.SCALE * self.finder.width, self.SCALE * self.finder.height))
        self.assertTrue(program.running(), program.describe())


if __name__ == "__main__":
    unittest.main()
