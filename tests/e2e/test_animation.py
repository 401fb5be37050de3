"""In the plain dialog the box turns in place in the top-left corner, one whole view at a time."""

import math
import time
import unittest

from pictures import BLANK, SPRITE_HEIGHT, SPRITE_VIEWS, SPRITE_WIDTH
from spritecycle import CYCLE, CycleError, CycleFollower
from xharness import LOGO_POSITION, SPRITE_POSITION, E2ETest

# Ticks come at least this far apart (200 ms, with room for an early timer); it only bounds
# how many steps a pause between two samples may hide.
MIN_TICK_SECONDS = 0.15
SAMPLE_SECONDS = 40  # enough for a loaded machine to show every view at least once
STEPS_WANTED = len(CYCLE) + 1  # one whole turn, back to where it started, and one step on


class TurnInPlace(E2ETest):
    SCREEN = (640, 480)  # small, so that screenshots come quickly

    def test_the_box_turns_through_its_cycle_without_moving(self):
        program = self.start()
        window = self.wait_for_window(program)
        self.wait_for_pictures(window, [(self.pictures.logo, LOGO_POSITION)])
        x0, y0 = SPRITE_POSITION
        outside = None  # the client area beside the sprite's strip, as first seen
        follower = None
        seen_start = False
        previous = None  # when the previous sample was begun
        samples = 0
        deadline = time.monotonic() + SAMPLE_SECONDS

        while follower is None or follower.steps < STEPS_WANTED or \
                set(follower.views) != set(SPRITE_VIEWS):
            self.assertLess(time.monotonic(), deadline, self.progress(follower, samples))
            before = time.monotonic()
            client = self.client_area(window)
            after = time.monotonic()
            samples += 1

            beside = client.crop(x0 + SPRITE_WIDTH, y0, client.width - SPRITE_WIDTH, SPRITE_HEIGHT)
            if outside is None:
                outside = beside
            elif beside != outside:
                self.save_screenshot("moved", client)
                self.fail("something changed beside the sprite's strip: the box moved")

            view = self.pictures.classify_sprite(client.crop(x0, y0, SPRITE_WIDTH, SPRITE_HEIGHT))
            if view is None:
                self.save_screenshot("half-drawn", client)
                self.fail("the strip shows neither black nor exactly one view of the box")
            if view == BLANK:
                if follower is not None:
                    self.save_screenshot("blank", client)
                    self.fail(f"the box vanished after {follower.views}")
                seen_start = True
            else:
                if follower is None:
                    follower = CycleFollower(seen_start)
                # The ticks between two samples that a pause could hide.
                max_steps = 1 if previous is None else \
                    math.floor((after - previous) / MIN_TICK_SECONDS) + 1
                try:
                    follower.observe(view, max_steps)
                except CycleError as e:
                    self.save_screenshot("out-of-order", client)
                    raise AssertionError(str(e)) from None
            previous = before
        print(f"\n{self.progress(follower, samples)}")

    def progress(self, follower, samples):
        if follower is None:
            return f"{samples} samples, the box never showed"
        skipped = follower.steps - (len(follower.views) - 1)
        return (f"{samples} samples: {len(follower.views)} views seen over {follower.steps} steps "
                f"of the turn ({skipped} steps fell between samples); views {follower.views}")


if __name__ == "__main__":
    unittest.main()
