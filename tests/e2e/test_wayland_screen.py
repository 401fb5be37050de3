"""The saver in a Wayland session (sway, two outputs): every output black but for the one box,
above the panels and above a window that opens later, no pointer at any time; the box moves
over both outputs and shows whole across the seam; every output is covered too when the user
runs Qt on its own Wayland platform."""

import unittest

import xwindows
from instancelock import let_go_of_wayland_lock
from program import UserHome
from travel import rerun_on_slow_draw
from wayland import WaylandTest, settle, shows_desktop
from xharness import WINDOW_SECONDS, wait_until

FAST = {"Speed": "50"}
SAMPLES = 5


class WaylandScreen(WaylandTest):

    def open_dialog(self):
        """The program's own dialog, as a window that opens after the saver: another run, let
        start by taking the saver's lock file away from under it."""
        home = UserHome(parent=self.session.root)
        self.addCleanup(home.cleanup)
        self.session.give(home.path)
        let_go_of_wayland_lock(self.session.runtime, self.session.env["WAYLAND_DISPLAY"])
        dialog = self.start("/c", home=home)
        wait_until(lambda: any(v["pid"] == dialog.pid for v in self.session.views()),
                   WINDOW_SECONDS, "the dialog's window")
        return dialog

    def test_covers_every_output_above_panels_and_later_windows_without_a_pointer(self):
        self.assertTrue(shows_desktop(self.screenshot()), "the desktop is not seen to begin with")
        # The checks below can fail: a screenshot does show the pointer.
        wait_until(self.pointer_shows, WINDOW_SECONDS, "the pointer on the desktop")

        program = self.start_saver()
        # The pointer rests where it was: hidden before the first movement too.
        self.wait_for_sprite()
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(), "the box vanished")

        # Onto the other output (the first movement only records where the pointer is).
        x, y, w, h = self.session.outputs()["X11-2"]
        xwindows.move_pointer(self.x, x + w // 2, y + h // 2)
        settle()
        self.assertIsNotNone(self.sighting(), "a pointer or more shows")

        dialog = self.open_dialog()
        settle()
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(),
                                 "the window that opened later shows over the saver")
        self.assertTrue(dialog.running(), dialog.describe())
        self.assertTrue(program.running(), program.describe())

        # The window that came later has not taken the keyboard from the saver.
        xwindows.keys(self.x, "a")
        self.assert_ends(program)
        self.assertTrue(dialog.running(), dialog.describe())

    def test_covers_every_output_when_the_user_runs_qt_on_wayland(self):
        # As a desktop's settings often name it: Qt's own platform then, and still the saver's
        # own surfaces over every output.
        program = self.start_saver(env={"QT_QPA_PLATFORM": "wayland"})
        self.wait_for_sprite()
        self.assert_still_saving(program)
        xwindows.keys(self.x, "a")
        self.assert_ends(program)

    @rerun_on_slow_draw()
    def test_the_box_moves_over_both_outputs_and_is_whole_across_the_seam(self):
        seam = self.session.outputs()["X11-2"][0]
        program = self.start_saver(FAST)
        self.wait_for_sprite()
        self.wait_for_box_on_both_sides_of(seam)
        self.assert_still_saving(program)


if __name__ == "__main__":
    unittest.main()
