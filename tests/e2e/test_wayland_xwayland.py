"""The saver started with only DISPLAY in a Wayland session, as a program of the session's X
server (Xwayland, under GNOME's compositor mutter and KDE's kwin) would start it: an X client
cannot hold the compositor's keyboard, so the saver finds the compositor and covers the screen as
its client, and no key reaches the window under it; with no compositor to be found it says so
and does not cover."""

import os
import unittest

import xwindows
from kwinsession import KWinXwaylandSession
from muttersession import MutterXwaylandSession
from windowedchecks import WindowedTest
from xharness import WINDOW_SECONDS, wait_until


class StartedWithOnlyDisplay:
    def start_on_x_only(self, runtime=None):
        self.home.write_settings("")
        self.session.give(self.home.path)
        return self.start("/s", env={"WAYLAND_DISPLAY": None, **self.session.x_env(),
                                     "XDG_RUNTIME_DIR": runtime or self.session.runtime})

    def test_no_key_reaches_the_window_under_it(self):
        window = self.open_key_window()
        wait_until(window.has_keyboard, WINDOW_SECONDS, "the window to get the keyboard")
        program = self.start_on_x_only()
        self.wait_for_sprite()
        self.assert_still_saving(program)
        xwindows.keys(self.x, "a")
        self.assert_ends(program)
        self.assertEqual(window.keys(), [], "a key reached the window under the saver")

    def test_without_a_compositor_to_be_found_it_says_so_and_does_not_cover(self):
        self.open_key_window()  # something to see on a desktop that may be plain black
        # A runtime directory of the user's own with no compositor's socket in it.
        elsewhere = self.session.private_dir(f"runtime-{os.urandom(4).hex()}")
        program = self.start_on_x_only(runtime=elsewhere)
        self.assert_exits(program, 1)
        lines = program.output()[1].splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("Xwayland", lines[0])
        self.assertTrue(self.shows_desktop(self.screenshot()))


class MutterWithXwayland(StartedWithOnlyDisplay, WindowedTest):
    SESSION = MutterXwaylandSession


class KWinWithXwayland(StartedWithOnlyDisplay, WindowedTest):
    SESSION = KWinXwaylandSession


if __name__ == "__main__":
    unittest.main()
