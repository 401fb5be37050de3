"""An output taken away while the saver runs (sway inside sway, where an output is a window of
the outer sway and closing it removes the output): the output left stays black, with the one
box moving inside the new, smaller area (up to its right edge, never beyond it), and the saver
goes on."""

import os
import time
import unittest

from nestedsway import NestedSwaySession
from travel import TRAVEL_SECONDS, rerun_on_slow_draw, wait_for_travel
from wayland import WaylandTest
from xharness import Config

FAST = {"Speed": "50"}
SAMPLES = 5
SAMPLE_SECONDS = 0.2
REMOVED = "WL-2"
KEPT = "WL-1"
NEAR_EDGE = 60  # the box's right side this close to the area's right edge


class WaylandOutputRemoval(WaylandTest):
    @classmethod
    def start_session(cls):
        cls.config = getattr(cls, "config", None) or Config()
        log_dir = os.path.join(cls.config.artifacts, cls.__name__)
        os.makedirs(log_dir, exist_ok=True)
        cls.session = NestedSwaySession(log_dir)
        cls.addClassCleanup(cls.session.close)
        cls.session.start()
        cls.x = None
        cls.first_outputs = cls.session.outputs()
        cls.executable = cls.session.copy_in(cls.config.executable)

    def park_pointer(self):
        pass  # no pointer in this session

    @rerun_on_slow_draw()
    def test_the_output_left_stays_black_with_the_box_inside_the_new_area(self):
        program = self.start_saver(FAST)
        self.wait_for_sprite()

        self.session.remove_output(REMOVED)
        kept = self.session.outputs()[KEPT]
        self.assertEqual(self.session.area(), kept)
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(), "the box left the output")
            time.sleep(SAMPLE_SECONDS)

        # It bounces at the new area's right edge: it comes near, turns back, and is seen whole
        # all along (were the old area kept, it would go on past the edge, cut off or gone).
        seen = {"edge": None}

        def back_from_the_edge():
            sprite = self.sighting()
            self.assertIsNotNone(sprite, "the box left the output")
            if seen["edge"] is None:
                if sprite.x + sprite.width >= kept[2] - NEAR_EDGE:
                    seen["edge"] = sprite.x
                return False
            return sprite.x < seen["edge"]

        wait_for_travel(back_from_the_edge, TRAVEL_SECONDS,
                        "the box to come near the new right edge and turn back",
                        poll=SAMPLE_SECONDS)
        self.assert_still_saving(program)


if __name__ == "__main__":
    unittest.main()
