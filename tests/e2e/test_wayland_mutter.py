"""The saver on GNOME's compositor, mutter (no layer shell: a full-screen window on each of its
two outputs): every output black but for the one box, no pointer; the usual input ends it. A
window that opens under it takes the keyboard and the top; the saver asks to have its own window
activated again. mutter grants that only against the serial of the session's last button press,
which the saver never sees (a press ends it): until the first press of the session the saver keeps
the top and the next key ends it; after one, mutter refuses and the saver ends at once. Either
way no key reaches that window."""

import unittest

import xwindows
from muttersession import MutterSession
from wayland import settle
from windowedchecks import WindowedSaverChecks, WindowedTest
from xharness import WINDOW_SECONDS, wait_until

WHITE = (0xFF, 0xFF, 0xFF)
LOOK_STEP = 8  # the key window is far larger than this


class MutterFullScreenWindow(WindowedSaverChecks, WindowedTest):
    SESSION = MutterSession

    def test_a_window_that_opens_under_it_never_gets_a_key(self):
        self.press_a_button_in_the_session()
        super().test_a_window_that_opens_under_it_never_gets_a_key()

    def press_a_button_in_the_session(self):
        """A click into a window of the session (mutter's desktop is no window of a client)."""
        window = self.open_key_window()

        def white_point():
            shot = self.screenshot()
            return next(((x, y) for y in range(0, shot.height, LOOK_STEP)
                         for x in range(0, shot.width, LOOK_STEP) if shot.pixel(x, y) == WHITE),
                        None)

        xwindows.move_pointer(self.x, *wait_until(white_point, WINDOW_SECONDS,
                                                  "the key window to be seen"))
        settle()
        self.x.run(["xdotool", "click", "1"])
        wait_until(window.has_keyboard, WINDOW_SECONDS, "the clicked window to have the keyboard")
        window.stop()
        self.park_pointer()


class MutterBeforeAnyButtonPress(WindowedTest):
    SESSION = MutterSession
    KEEPS_THE_TOP = True

    test_a_window_that_opens_under_it_never_gets_a_key = \
        WindowedSaverChecks.test_a_window_that_opens_under_it_never_gets_a_key


if __name__ == "__main__":
    unittest.main()
