"""In a Wayland session the saver ends on what ends it under X: any key but a plain Tab, any
click or turn of the wheel on the black, a movement of the mouse after its first report. It
stays for a plain Tab, a click on the box, and while nothing happens wherever the pointer
rests."""

import time
import unittest

import xwindows
from wayland import WaylandTest, settle

ENDING_KEYS = ("a", "Escape", "Return", "Left", "Alt_L")
# Held since before the start, so that only the Tab itself is pressed while the saver runs.
HELD_MODIFIERS = ("shift", "ctrl", "alt", "super")
BUTTONS = (1, 2, 3)
WHEEL_BUTTONS = (4, 5)  # the wheel turned up and down, as the X server sway runs in sends it
TAB_PRESSES = 4
IDLE_SECONDS = 4


class WaylandExitInput(WaylandTest):
    def test_each_key_but_a_plain_tab_ends_it(self):
        for key in ENDING_KEYS:
            with self.subTest(key=key), self.started("/s") as program:
                self.wait_for_sprite()
                xwindows.keys(self.x, key)
                self.assert_ends(program)

    def test_a_tab_with_a_modifier_held_since_before_the_start_ends_it(self):
        for modifier in HELD_MODIFIERS:
            with self.subTest(modifier=modifier), xwindows.held(self.x, modifier), \
                    self.started("/s") as program:
                self.wait_for_sprite()
                xwindows.keys(self.x, "Tab")
                self.assert_ends(program)

    def test_a_plain_tab_does_not_end_it(self):
        program = self.start_saver()
        self.wait_for_sprite()
        xwindows.keys(self.x, *["Tab"] * TAB_PRESSES)
        settle()
        self.assert_still_saving(program)

    def pointer_to_background(self, program):
        """Moves the pointer onto the black: the first report, which only records."""
        xwindows.move_pointer(self.x, *self.background_point(self.wait_for_sprite()))
        settle()
        self.assert_still_saving(program)

    def test_a_click_of_each_button_or_a_turn_of_the_wheel_on_the_background_ends_it(self):
        for button in BUTTONS + WHEEL_BUTTONS:
            with self.subTest(button=button), self.started("/s") as program:
                self.pointer_to_background(program)
                self.x.run(["xdotool", "click", str(button)])
                self.assert_ends(program)

    def test_a_second_mouse_report_one_pixel_away_ends_it(self):
        program = self.start_saver()
        self.pointer_to_background(program)
        px, py = xwindows.pointer_position(self.x)
        xwindows.move_pointer(self.x, px + 1, py)
        self.assert_ends(program)

    def test_a_click_on_the_box_does_not_end_it(self):
        program = self.start_saver()
        sprite = self.wait_for_sprite()
        # Straight away: the box moves on, and then the pointer is over the black.
        xwindows.click(self.x, *sprite.centre)
        settle()
        self.assert_still_saving(program)

    def test_stays_while_nothing_happens_wherever_the_pointer_rests(self):
        outputs = self.session.outputs()
        x1, y1, w1, h1 = outputs["X11-1"]
        x2, y2, w2, h2 = outputs["X11-2"]
        places = [("first output", (x1 + w1 // 2, y1 + h1 // 2)),
                  ("second output", (x2 + w2 // 2, y2 + h2 // 2)),
                  ("over the box's start", (67, 134))]
        for label, place in places:
            with self.subTest(label):
                xwindows.move_pointer(self.x, *place)
                with self.started("/s") as program:
                    self.wait_for_sprite()
                    deadline = time.monotonic() + IDLE_SECONDS
                    while time.monotonic() < deadline:
                        self.assertTrue(program.running(), program.describe())
                        self.assertIsNotNone(self.sighting(), "the box vanished")
                    self.assertEqual(xwindows.pointer_position(self.x), place)


if __name__ == "__main__":
    unittest.main()
