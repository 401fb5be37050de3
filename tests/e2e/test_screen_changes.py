"""The screen changes size under the saver (a monitor plugged in or out, a new resolution): the
saver covers the new size at once and the sprite keeps to it. With no monitor that RandR knows
of, the saver still covers the whole root window."""

import time
import unittest

import randr
import xwindows
from saver import SaverTest
from spritefinder import SpriteError
from travel import TRAVEL_SECONDS, rerun_on_slow_draw, wait_for_travel
from xharness import wait_until

LARGE = (1280, 1024)  # the server's own size, the most RandR can give it
SMALL = (800, 600)
SMALLER = (640, 480)
FAST = {"Speed": "50"}
RESIZE_SECONDS = 5
# Left outside a screen that shrank, the sprite heads back at the fastest velocity, whatever it
# drew: back within a few dozen ticks.
BACK_SECONDS = 60
# Once beyond the smaller screen, one run in a few hundred drew too slow velocities within
# TRAVEL_SECONDS, and three runs in a row in some 1e-8.
GROW_ATTEMPTS = 3
SAMPLE_SECONDS = 0.1


class ScreenChanges(SaverTest):
    SCREEN = LARGE

    def saver_geometry(self, window):
        return xwindows.viewable_geometry(self.x, window)

    def wait_for_cover(self, window, size):
        full = (0, 0, *size)
        wait_until(lambda: self.saver_geometry(window) == full, RESIZE_SECONDS,
                   f"the saver to cover {size[0]}x{size[1]}")

    def whole_sprite_in(self, size):
        """The sprite on the screen of `size`, wholly on it; None while it is not (yet)."""
        shot = self.screenshot()
        self.assertEqual((shot.width, shot.height), size)
        try:
            return self.finder.find(shot)
        except SpriteError as e:
            # Cut by the edge of a screen that has just shrunk (the picture's black margin may
            # lie beyond it, or the edge may cut the visible part): not back yet.
            x, y, w, h = shot.non_black_bounds()
            if "cut off" in str(e) or x + w == size[0] or y + h == size[1]:
                return None
            self.save_screenshot("screen-change", shot)
            raise

    @rerun_on_slow_draw(GROW_ATTEMPTS)
    def test_the_saver_follows_the_screen_as_it_grows_and_shrinks(self):
        randr.set_size(self.x, *SMALL)
        program = self.start_saver(FAST)
        window = self.wait_for_window(program)
        self.wait_for_cover(window, SMALL)
        self.wait_for_sprite()

        randr.set_size(self.x, *LARGE)
        self.wait_for_cover(window, LARGE)
        # Nothing of the bare root shows anywhere (the finder would say so), and the sprite
        # goes where the small screen ended.
        small_limits = (SMALL[0] - self.finder.width, SMALL[1] - self.finder.height)

        def beyond_the_small_screen():
            sprite = self.whole_sprite_in(LARGE)
            time.sleep(SAMPLE_SECONDS)
            return sprite and (sprite.x > small_limits[0] or sprite.y > small_limits[1])

        wait_for_travel(beyond_the_small_screen, TRAVEL_SECONDS,
                        "the sprite to go beyond where the smaller screen ended")

        randr.set_size(self.x, *SMALLER)
        self.wait_for_cover(window, SMALLER)
        wait_until(lambda: self.whole_sprite_in(SMALLER), BACK_SECONDS,
                   "the whole sprite back on the smaller screen")
        for _ in range(3):
            self.assertIsNotNone(self.whole_sprite_in(SMALLER), "the sprite left the screen")
        self.assert_still_saving(program, window)
        xwindows.keys(self.x, "a")
        self.assert_ends(program, window)


class NoMonitor(SaverTest):
    SCREEN = SMALL

    def test_with_no_monitor_the_saver_covers_the_root_window(self):
        randr.switch_off(self.x)
        self.assertEqual(randr.monitor_count(self.x), 0, "RandR still knows a monitor")
        self.assertEqual(randr.root_size(self.x), SMALL)
        program = self.start_saver()
        window = self.wait_for_saver(program)
        self.wait_for_sprite()
        xwindows.keys(self.x, "a")
        self.assert_ends(program, window)


if __name__ == "__main__":
    unittest.main()
