"""The run mode comes from the first argument exactly as typed, before Qt takes out its options."""

import time
import unittest

import xwindows
from pictures import BLANK, SPRITE_HEIGHT, SPRITE_WIDTH
from xharness import (DIALOG_CLIENT_SIZE, SPRITE_POSITION, WINDOW_SECONDS, E2ETest, settings_text,
                      wait_until)

# Long enough for several 200 ms ticks: a still picture over this time means no animation.
STILL_SECONDS = 1.5
TURN_SECONDS = 10

OTHER, CONFIGURE, SAVER = "other", "configure", "saver"

CASES = [
    (("-platform", "xcb", "/s"), OTHER),
    (("-reverse", "/s"), OTHER),
    (("/c:1234",), OTHER),
    (("/C",), CONFIGURE),
    (("/S",), SAVER),
    # Only "--help" and "--version", exactly and first, print instead (test_info_options).
    (("--HELP",), OTHER),
    (("-h",), OTHER),
    (("/s", "--help"), SAVER),
]


# Start-up stops at these stored speeds, before the mode is looked at: above 32767 the speed does
# not fit ("Range check error"), and 32767 cannot be made even ("Integer overflow").
REFUSED_SPEEDS = ("40000", "32767")
APPLICATION_TITLE = "Vantu Skelbin Screen Saver"


class RunModesFromCommandLine(E2ETest):
    def test_each_command_line_opens_its_mode(self):
        for args, mode in CASES:
            with self.subTest(args=" ".join(args)):
                with self.started(*args) as program:
                    window = self.wait_for_window(program)
                    {OTHER: self.check_turning_dialog, CONFIGURE: self.check_still_dialog,
                     SAVER: self.check_saver}[mode](window)
                    self.assertTrue(program.running(), program.describe())

    def test_a_refused_speed_says_so_and_opens_the_turning_dialog_even_for_the_saver(self):
        for speed in REFUSED_SPEEDS:
            with self.subTest(speed=speed):
                self.home.write_settings(settings_text(Speed=speed))
                with self.started("/s") as program:
                    # The message box comes while the window is still being created.
                    box = self.wait_for_window(program)
                    self.assertNotEqual((box.width, box.height), DIALOG_CLIENT_SIZE)
                    self.assertEqual(xwindows.prop_strings(self.x, box, "WM_NAME"),
                                     (APPLICATION_TITLE,))
                    xwindows.keys(self.x, "Return")
                    window = wait_until(
                        lambda: next((w for w in self.windows_of(program)
                                      if (w.width, w.height) == DIALOG_CLIENT_SIZE), None),
                        WINDOW_SECONDS, "the dialog after the message box")
                    self.check_turning_dialog(window)
                    self.assertEqual(len(self.windows_of(program)), 1, "the box has gone")
                    self.assertTrue(program.running(), program.describe())

    def sprite_view(self, window):
        x, y = SPRITE_POSITION
        view = self.pictures.classify_sprite(
            self.client_area(window).crop(x, y, SPRITE_WIDTH, SPRITE_HEIGHT))
        self.assertIsNotNone(view, "the sprite strip shows neither black nor one sprite view")
        return view

    def check_turning_dialog(self, window):
        self.assertEqual((window.width, window.height), DIALOG_CLIENT_SIZE)
        # The first tick shows nothing and the second the front; anything later means it turns.
        wait_until(lambda: self.sprite_view(window) not in (BLANK, "Front"), TURN_SECONDS,
                   "the box to turn past its front view")

    def check_still_dialog(self, window):
        self.assertEqual((window.width, window.height), DIALOG_CLIENT_SIZE)
        wait_until(lambda: self.sprite_view(window) == "Front", TURN_SECONDS, "the front view")
        deadline = time.monotonic() + STILL_SECONDS
        while time.monotonic() < deadline:
            self.assertEqual(self.sprite_view(window), "Front", "the configuration view is still")

    def check_saver(self, window):
        self.assertNotEqual((window.width, window.height), DIALOG_CLIENT_SIZE,
                            "the saver is not the dialog")


if __name__ == "__main__":
    unittest.main()
