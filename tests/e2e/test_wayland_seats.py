"""Input on any seat ends the saver, not only on the compositor's first: sway's X11 keyboard or
pointer moved to a second seat of its own, and a key or a movement there ends it. A keyboard
alone on the second seat gets the saver's surfaces as the first seat's does, so the saver does
not end on its own meanwhile either."""

import json
import time
import unittest

import xwindows
from wayland import WaylandTest, settle

SECOND_SEAT = "seat1"
FIRST_SEAT = "seat0"
# Longer than the saver waits for a keyboard to come to it before it ends (a keyboard that never
# comes types into some window under it).
KEYBOARD_DEADLINE_SECONDS = 5
PAST_DEADLINE_SECONDS = KEYBOARD_DEADLINE_SECONDS + 2
POINTER_STEP = 1


class WaylandSeats(WaylandTest):
    def devices(self, kind):
        """The identifiers of sway's input devices of a kind ("keyboard", "pointer")."""
        inputs = json.loads(self.session.run(["swaymsg", "-r", "-t", "get_inputs"]))
        return sorted({i["identifier"] for i in inputs if i["type"] == kind})

    def move_to_seat(self, kind, seat):
        for identifier in self.devices(kind):
            self.session.run(["swaymsg", "seat", seat, "attach", identifier])

    def seat_devices(self):
        seats = json.loads(self.session.run(["swaymsg", "-r", "-t", "get_seats"]))
        return {s["name"]: sorted(d["type"] for d in s["devices"]) for s in seats}

    def on_second_seat(self, kind):
        self.move_to_seat(kind, SECOND_SEAT)
        self.addCleanup(self.move_to_seat, kind, FIRST_SEAT)
        self.assertIn(kind, self.seat_devices()[SECOND_SEAT])
        self.assertNotIn(kind, self.seat_devices()[FIRST_SEAT])

    def test_a_key_on_a_second_seat_ends_it(self):
        self.on_second_seat("keyboard")
        program = self.start_saver()
        self.wait_for_sprite()
        time.sleep(PAST_DEADLINE_SECONDS)
        self.assert_still_saving(program)
        xwindows.keys(self.x, "a")
        self.assert_ends(program)

    def test_a_movement_on_a_second_seat_ends_it(self):
        self.on_second_seat("pointer")
        program = self.start_saver()
        sprite = self.wait_for_sprite()
        # The first report only records where the pointer is; the next one ends it.
        xwindows.move_pointer(self.x, *self.background_point(sprite))
        settle()
        self.assert_still_saving(program)
        px, py = xwindows.pointer_position(self.x)
        xwindows.move_pointer(self.x, px + POINTER_STEP, py)
        self.assert_ends(program)


if __name__ == "__main__":
    unittest.main()
