"""The dialog as it opens: one window, its title and class, its place and size, its pictures."""

import unittest

import xwindows
from xharness import (APP_CLASS, DIALOG_CLIENT_SIZE, DIALOG_POSITION, LOGO_POSITION,
                      SPRITE_POSITION, WINDOW_TITLE, E2ETest, wait_until)

FRAME_SECONDS = 10


class DialogChecks:
    """Shared by the runs with and without a window manager."""

    def check_dialog(self, *args, front_shown):
        program = self.start(*args)
        window = self.wait_for_window(program)

        self.assertEqual(len(self.app_windows()), 1, "the program shows exactly one window")
        self.assertEqual(xwindows.prop_strings(self.x, window, "WM_NAME"), (WINDOW_TITLE,))
        self.assertEqual(xwindows.prop_strings(self.x, window, "WM_CLASS"), (APP_CLASS, APP_CLASS))
        self.assertEqual((window.width, window.height), DIALOG_CLIENT_SIZE)
        self.assertEqual(self.outer_top_left(window), DIALOG_POSITION)

        expected = [(self.pictures.logo, LOGO_POSITION)]
        if front_shown:
            expected.append((self.pictures.sprites["Front"], SPRITE_POSITION))
        self.wait_for_pictures(window, expected)
        self.assertTrue(program.running(), program.describe())

    def test_configure_mode(self):
        self.check_dialog("/c", front_shown=True)

    def test_no_argument(self):
        self.check_dialog(front_shown=False)


class DialogWithoutWindowManager(DialogChecks, E2ETest):
    def outer_top_left(self, window):
        self.assertIsNone(xwindows.frame_extents(self.x, window), "no frame without a manager")
        return window.x, window.y


class DialogUnderOpenbox(DialogChecks, E2ETest):
    WITH_WM = True

    def outer_top_left(self, window):
        # The manager frames the window some time after it was mapped.
        wait_until(lambda: xwindows.reparented(self.x, window), FRAME_SECONDS, "the frame")
        extents = wait_until(lambda: xwindows.frame_extents(self.x, window), FRAME_SECONDS,
                             "_NET_FRAME_EXTENTS")
        left, _right, top, _bottom = extents
        x, y, _w, _h = xwindows.geometry(self.x, window)
        return x - left, y - top


if __name__ == "__main__":
    unittest.main()
