"""Monitors of different sizes on one X screen, as RandR tells them (xrandr --setmonitor): a
smaller monitor centred above a wider one leaves two corners of the root window that no monitor
shows, the top-left one where the box is placed at the start among them. The saver still covers
the whole screen, and the box is always seen whole: what the monitors show of each screenshot
holds the same one whole box as the screenshot itself."""

import time
import unittest

import randr
from saver import SaverTest
from spritefinder import SpriteError

# The smaller monitor above, centred on the wider one below; each (x, y, width, height).
MONITORS = ((320, 0, 640, 512), (0, 512, 1280, 512))
SPEED = 50
RUN_SECONDS = 15


class SaverMonitors(SaverTest):
    SCREEN = (1280, 1024)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        randr.set_monitors(cls.x, MONITORS)

    def test_the_box_is_always_wholly_where_a_monitor_shows_it(self):
        program = self.start_saver({"Speed": str(SPEED)})
        window = self.wait_for_saver(program)
        self.wait_for_sprite()
        visited = set()
        samples = 0
        start = time.monotonic()
        while time.monotonic() - start < RUN_SECONDS:
            shot = self.screenshot()
            sprite = self.sighting(shot)
            self.assertIsNotNone(sprite, f"the box vanished after {samples} samples")
            try:
                seen = self.finder.find(shot.masked(MONITORS))
            except SpriteError as e:
                self.save_screenshot("cut-by-monitors", shot)
                self.fail(f"part of the box at {sprite.x},{sprite.y} lies where no monitor "
                          f"shows it: {e}")
            if seen != sprite:
                self.save_screenshot("off-the-monitors", shot)
                self.fail(f"the box at {sprite.x},{sprite.y} lies where no monitor shows it")
            visited.update(i for i, (mx, my, mw, mh) in enumerate(MONITORS)
                           if mx <= sprite.x and sprite.x + sprite.width <= mx + mw and
                           my <= sprite.y and sprite.y + sprite.height <= my + mh)
            samples += 1
        self.assert_still_saving(program, window)
        print(f"\n{samples} samples, wholly on monitors {sorted(visited)} of {len(MONITORS)}")


if __name__ == "__main__":
    unittest.main()
