"""The saver's tests on a compositor that runs as windows of an X server (windowedsession.py):
weston and mutter, which lack the layer shell (the saver is a full-screen window of each output),
and kwin, which has it. Every output black but for the one box, no pointer, the usual input ends
it, and a window that opens under it and takes the keyboard never gets a key: where the
compositor lets the saver activate its own window again (mutter) the saver keeps the top and the
next key ends it; elsewhere it ends before a key can type into that window. A test module makes
one class per compositor from WindowedSaverChecks and WindowedTest, naming its SESSION (and
KEEPS_THE_TOP where the saver holds it)."""

import os
import subprocess
import time

import xwindows
from wayland import WaylandTest, settle
from xharness import WINDOW_SECONDS, Config, wait_until

GONE_SECONDS = 10
SAMPLES = 5
POINTER_BOX = 16  # the pointer's image lies within this square from its hot spot
POINTER_STEP = 80  # far enough for the pointer's image to leave its square
FAR_FROM_SPRITE = 40
KEY_A = 30  # the evdev code of the "a" key
KEY_WINDOW_VARIABLE = "VANTUSAV_E2E_KEY_WINDOW"


class KeyWindow:
    """A window of the session that logs the keyboard it gets (key-window.c); with
    `inhibit_idle`, one that holds an idle inhibitor, as a video player does."""

    def __init__(self, session, executable, log_path, inhibit_idle=False):
        self.log_path = log_path
        extra = ["inhibit-idle"] if inhibit_idle else []
        with open(log_path, "w") as log:
            self.process = session.spawn([executable, "vantusav-e2e-key-window", *extra],
                                         stdin=subprocess.DEVNULL, stdout=log,
                                         stderr=subprocess.STDOUT)

    def lines(self):
        with open(self.log_path) as f:
            return f.read().split()

    def keys(self):
        words = self.lines()
        return [int(words[i + 1]) for i, w in enumerate(words[:-1]) if w == "key"]

    def has_keyboard(self):
        words = [w for w in self.lines() if w in ("enter", "leave")]
        return bool(words) and words[-1] == "enter"

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class KeyWindowTest(WaylandTest):
    """In a session of the class SESSION, with the key window's program copied in."""
    SESSION = None

    @classmethod
    def make_session(cls, log_dir):
        return cls.SESSION(log_dir)

    @classmethod
    def start_session(cls):
        super().start_session()
        cls.key_window_executable = cls.session.copy_in(Config.helper(KEY_WINDOW_VARIABLE))


class WindowedTest(KeyWindowTest):
    SESSION = None  # a WindowedSession class
    # The saver takes the top back from a window that opens while it runs.
    KEEPS_THE_TOP = False

    def park_pointer(self):
        """In the first output's bottom-right corner, where the sprite does not start."""
        _name, x, y, w, h = self.SESSION.OUTPUTS[0]
        xwindows.move_pointer(self.x, x + w - FAR_FROM_SPRITE, y + h - FAR_FROM_SPRITE)

    def shows_desktop(self, shot):
        """More than the one box shows: some of the desktop is bare (its own background has no
        one colour here, so this is anything not black beyond a box's size)."""
        bounds = shot.non_black_bounds()
        return bounds is not None and (bounds[2] > self.finder.width or
                                       bounds[3] > self.finder.height)

    def assert_still_saving(self, program):
        self.assertTrue(program.running(), program.describe())
        self.assertFalse(self.shows_desktop(self.screenshot()), "the saver no longer covers it")

    def assert_ends(self, program, timeout=GONE_SECONDS):
        self.assert_exits(program, 0, timeout=timeout)
        wait_until(lambda: self.shows_desktop(self.screenshot()), GONE_SECONDS,
                   "the desktop to show again")

    def assert_no_pointer(self):
        """The screenshots show the compositor's pointer: the sprite's sightings check it."""

    def pointer_seen(self):
        """True when the screenshot shows the pointer where it is (the square at its hot spot
        changes when it moves away); it is put back."""
        px, py = xwindows.pointer_position(self.x)
        here = self.screenshot().crop(px, py, POINTER_BOX, POINTER_BOX)
        xwindows.move_pointer(self.x, px - POINTER_STEP, py - POINTER_STEP)
        settle()
        away = self.screenshot().crop(px, py, POINTER_BOX, POINTER_BOX)
        xwindows.move_pointer(self.x, px, py)
        settle()
        return here != away

    def open_key_window(self):
        log = os.path.join(self.session.root, f"key-window-{time.monotonic_ns()}.log")
        window = KeyWindow(self.session, self.key_window_executable, log)
        self.addCleanup(window.stop)
        wait_until(lambda: "shown" in window.lines(), WINDOW_SECONDS, "the key window to show")
        return window

    def check_the_top_kept(self, program, window):
        # The compositor gives the new window the keyboard and the top; the saver takes both back
        # before the user presses a key, and goes on covering every output.
        wait_until(lambda: not window.has_keyboard() and
                   not self.shows_desktop(self.screenshot()), WINDOW_SECONDS,
                   lambda: f"the saver to cover the new window again: {window.lines()}")
        settle()
        self.assert_still_saving(program)
        self.assertIsNotNone(self.sighting(), "the box vanished")
        # The next key ends it, and goes nowhere else.
        xwindows.keys(self.x, "a")
        self.assert_ends(program)
        self.assertEqual(window.keys(), [], "a key reached the window under the saver")
        # Now the window is seen; the user's key goes there (the log does show keys).
        xwindows.keys(self.x, "a")
        wait_until(lambda: window.keys() == [KEY_A], WINDOW_SECONDS,
                   lambda: f"the window to log the key: {window.lines()}")


class WindowedSaverChecks:
    def test_covers_every_output_with_one_box_and_no_pointer(self):
        self.assertTrue(self.shows_desktop(self.screenshot()), "no desktop to begin with")
        # The checks below can fail: the screenshots do show the pointer.
        self.assertTrue(self.pointer_seen(), "the pointer is not seen on the desktop")

        program = self.start_saver()
        # The pointer rests inside the area: not shown there, from the first picture on.
        sprite = self.wait_for_sprite()
        left, top, width, height = self.session.area()
        self.assertTrue(left <= sprite.x and sprite.x + sprite.width <= left + width and
                        top <= sprite.y and sprite.y + sprite.height <= top + height, sprite)
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(), "the box vanished")
        self.assert_no_pointer()
        self.assert_still_saving(program)
        xwindows.keys(self.x, "a")
        self.assert_ends(program)

    def test_a_key_or_a_click_on_the_black_ends_it_and_a_plain_tab_does_not(self):
        with self.started("/s") as program:
            self.wait_for_sprite()
            xwindows.keys(self.x, "Tab")
            settle()
            self.assert_still_saving(program)
            xwindows.keys(self.x, "Escape")
            self.assert_ends(program)
        with self.started("/s") as program:
            sprite = self.wait_for_sprite()
            # The first report of the pointer only records where it is.
            xwindows.move_pointer(self.x, *self.background_point(sprite))
            settle()
            self.assert_still_saving(program)
            self.x.run(["xdotool", "click", "1"])
            self.assert_ends(program)

    def test_a_window_that_opens_under_it_never_gets_a_key(self):
        program = self.start_saver()
        self.wait_for_sprite()
        window = self.open_key_window()
        if self.KEEPS_THE_TOP:
            self.check_the_top_kept(program, window)
            return
        # The window takes the keyboard (the compositor gives it to a window it maps) and
        # comes above: the saver cannot keep the next key from it, and ends at once, before
        # the user presses one.
        wait_until(window.has_keyboard, WINDOW_SECONDS, "the new window to get the keyboard")
        self.assert_ends(program)
        self.assertEqual(window.keys(), [], "a key reached the window under the saver")
        # Now the window is seen; the user's key goes there (the log does show keys).
        xwindows.keys(self.x, "a")
        wait_until(lambda: window.keys() == [KEY_A], WINDOW_SECONDS,
                   lambda: f"the window to log the key: {window.lines()}")
