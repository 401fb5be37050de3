"""What ends the saver: any key but a plain Tab, any click or turn of the wheel on the background,
a movement of the mouse after its first report. What does not: a plain Tab, a click on the sprite."""

import unittest

import xwindows
from saver import SaverTest, settle

ENDING_KEYS = ("a", "Escape", "Return", "Left", "Alt_L")
# Held since before the start, so that only the Tab itself is pressed while the saver runs.
HELD_MODIFIERS = ("shift", "ctrl", "alt", "super")
BUTTONS = (1, 2, 3)
WHEEL_BUTTONS = (4, 5)  # the wheel turned up and down: X reports them as buttons
TAB_PRESSES = 4


class SaverExitInputChecks:
    """Shared by the runs with and without a window manager."""

    def test_each_key_but_a_plain_tab_ends_it(self):
        for key in ENDING_KEYS:
            with self.subTest(key=key), self.started("/s") as program:
                window = self.wait_for_saver(program)
                self.wait_for_sprite()
                xwindows.keys(self.x, key)
                self.assert_ends(program, window)

    def test_a_tab_with_a_modifier_held_since_before_the_start_ends_it(self):
        for modifier in HELD_MODIFIERS:
            with self.subTest(modifier=modifier), xwindows.held(self.x, modifier), \
                    self.started("/s") as program:
                window = self.wait_for_saver(program)
                self.wait_for_sprite()
                xwindows.keys(self.x, "Tab")
                self.assert_ends(program, window)

    def test_a_plain_tab_does_not_end_it(self):
        program = self.start("/s")
        window = self.wait_for_saver(program)
        self.wait_for_sprite()
        xwindows.keys(self.x, *["Tab"] * TAB_PRESSES)
        settle()
        self.assert_still_saving(program, window)

    def pointer_to_background(self, program, window):
        """Moves the pointer onto the background: the first report, which only records."""
        xwindows.move_pointer(self.x, *self.background_point(self.wait_for_sprite()))
        settle()
        self.assert_still_saving(program, window)

    def test_a_click_of_each_button_or_a_turn_of_the_wheel_on_the_background_ends_it(self):
        for button in BUTTONS + WHEEL_BUTTONS:
            with self.subTest(button=button), self.started("/s") as program:
                window = self.wait_for_saver(program)
                self.pointer_to_background(program, window)
                self.x.run(["xdotool", "click", str(button)])
                self.assert_ends(program, window)

    def test_a_second_mouse_report_one_pixel_away_ends_it(self):
        program = self.start("/s")
        window = self.wait_for_saver(program)
        self.pointer_to_background(program, window)
        px, py = xwindows.pointer_position(self.x)
        xwindows.move_pointer(self.x, px + 1, py)
        self.assert_ends(program, window)

    def test_a_click_on_the_sprite_does_not_end_it(self):
        program = self.start("/s")
        window = self.wait_for_saver(program)
        sprite = self.wait_for_sprite()
        # Straight away: the sprite moves on, and then the pointer is over the background.
        xwindows.click(self.x, *sprite.centre)
        settle()
        self.assert_still_saving(program, window)


class SaverExitInputWithoutWindowManager(SaverExitInputChecks, SaverTest):
    pass


class SaverExitInputUnderOpenbox(SaverExitInputChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
