"""The saver blanks the screen: one window over all of it, above every other window (those from
before, even when they raise themselves, and those opened later), black but for the sprite,
with no pointer to be seen."""

import unittest

import xwindows
from saver import SaverTest, settle
from xharness import WINDOW_SECONDS, wait_until

# Sampled for a while after the saver shows: it must not be an early picture that goes.
CHECKS_AFTER_SHOWN = 5
RAISE_SECONDS = 5  # for the saver to get above a window that opened over it
CURSOR_SECONDS = 5


class SaverScreenChecks:
    """Shared by the runs with and without a window manager."""

    def start_other_window(self, *args, wm_class):
        client = self.start_client(*args)
        return wait_until(lambda: client.poll() is None and xwindows.viewable_windows(
            self.x, wm_class), WINDOW_SECONDS, f"the {wm_class} window")[0]

    def test_covers_the_screen_above_windows_opened_before_and_after(self):
        before = self.start_other_window("xlogo", "-geometry", "300x300+100+100",
                                         wm_class="xlogo")
        program = self.start_saver()
        window = self.wait_for_saver(program)
        self.assertTrue(xwindows.override_redirect(self.x, window),
                        "the saver's window is not override-redirect")
        self.wait_for_sprite()
        for _ in range(CHECKS_AFTER_SHOWN):
            self.assertIsNotNone(self.sighting(), "the sprite vanished")

        # The earlier window asks to be on top.
        self.x.run(["xdotool", "windowraise", before.hex_id])
        settle()
        self.wait_for_sprite(RAISE_SECONDS)

        later = self.start_other_window("xmessage", "-geometry", "+300+300", "opened later",
                                        wm_class="xmessage")
        settle()
        self.wait_for_sprite(RAISE_SECONDS)
        self.assertIsNotNone(xwindows.map_state(self.x, later), "the later window went away")
        self.assert_still_saving(program, window)

        # The window that came later has not taken the keyboard from the saver.
        xwindows.keys(self.x, "a")
        self.assert_ends(program, window)

    def cursor(self):
        out = self.x.run([self.config.helper("VANTUSAV_E2E_CURSOR_IMAGE")]).split()
        self.assertEqual(len(out), 2, f"cursor-image printed {out}")
        return out[1]

    def test_no_pointer_shows_over_the_saver(self):
        xwindows.move_pointer(self.x, self.x.width // 2, self.x.height // 2)
        self.assertEqual(self.cursor(), "visible", "the root's pointer before the saver starts")

        program = self.start_saver()
        window = self.wait_for_saver(program)
        sprite = self.wait_for_sprite()
        wait_until(lambda: self.cursor() == "invisible", CURSOR_SECONDS,
                   "the pointer to vanish over the background")
        # Onto the sprite: the first mouse report only records where the pointer is.
        xwindows.move_pointer(self.x, *sprite.centre)
        settle()
        self.assertEqual(self.cursor(), "invisible", "the pointer shows over the sprite")
        self.assert_still_saving(program, window)

        xwindows.keys(self.x, "a")
        self.assert_ends(program, window)
        wait_until(lambda: self.cursor() == "visible", CURSOR_SECONDS,
                   "the pointer to come back once the saver has gone")


class SaverScreenWithoutWindowManager(SaverScreenChecks, SaverTest):
    pass


class SaverScreenUnderOpenbox(SaverScreenChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
