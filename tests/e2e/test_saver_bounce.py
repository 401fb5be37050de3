"""A long run at the highest speed on a large screen: the sprite is always whole and inside the
screen, drifts away from where it starts, and turns back only at an edge."""

import time
import unittest

from motion import Sample, turns
from saver import SaverTest
from travel import TRAVEL_SECONDS, SlowDraw, rerun_on_slow_draw
from xharness import DIALOG_CLIENT_SIZE

SPEED = 50
# The fastest step at that speed, in pixels per tick on either axis.
MAX_STEP = 33
MIN_RUN_SECONDS = 20
# Until the sprite has turned back at an edge at least once and left where it started. A run may
# draw velocities too slow for that within TRAVEL_SECONDS (one in some 160), three runs in a row
# in some 2e-7.
BOUNCE_ATTEMPTS = 3


class SaverBounceChecks:
    """Shared by the runs with and without a window manager."""

    SCREEN = (1920, 1080)

    @rerun_on_slow_draw(BOUNCE_ATTEMPTS)
    def test_a_long_run_keeps_the_whole_sprite_on_the_screen(self):
        program = self.start_saver({"Speed": str(SPEED)})
        window = self.wait_for_saver(program)
        self.wait_for_sprite()
        limits = {"x": self.x.width - self.finder.width, "y": self.x.height - self.finder.height}
        # The start is drawn from the dialog's small area; the bounds are the screen's.
        start_area_x, start_area_y = DIALOG_CLIENT_SIZE
        samples = []
        left_start = False
        start = time.monotonic()
        while True:
            begun = time.monotonic()
            sprite = self.sighting()
            done = time.monotonic()
            self.assertIsNotNone(sprite, f"the sprite vanished after {len(samples)} samples")
            samples.append(Sample(begun, done, sprite.x, sprite.y))
            found = {axis: turns(samples, axis, limit, MAX_STEP)
                     for axis, limit in limits.items()}
            elapsed = done - start
            # A slow draw on both axes may keep the sprite near its start for a while.
            left_start = left_start or sprite.x > start_area_x or sprite.y > start_area_y
            if elapsed >= MIN_RUN_SECONDS and any(found.values()) and left_start:
                break
            if elapsed >= TRAVEL_SECONDS:
                raise SlowDraw(f"in {TRAVEL_SECONDS} s the sprite never turned back or never "
                               f"left the corner it started in: {self.summary(samples, found)}")
        self.assert_still_saving(program, window)
        print(f"\n{self.summary(samples, found)}")

        for axis, seen in found.items():
            for at, distance, allowed in seen:
                self.assertLessEqual(distance, allowed,
                                     f"turned back along {axis} at {at.x},{at.y}, {distance} px "
                                     "from the edge it was heading for")

    def summary(self, samples, found):
        xs, ys = [s.x for s in samples], [s.y for s in samples]
        return (f"{len(samples)} samples over {samples[-1].done - samples[0].begun:.1f} s: "
                f"left {min(xs)} to {max(xs)}, top {min(ys)} to {max(ys)}; turned back "
                f"{len(found['x'])} times along x and {len(found['y'])} times along y")


class SaverBounceWithoutWindowManager(SaverBounceChecks, SaverTest):
    pass


class SaverBounceUnderOpenbox(SaverBounceChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
