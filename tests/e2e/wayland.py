"""The saver's tests in a Wayland session: one sway session (two outputs side by side) per test
class, the program started in it as its user would, looked at through grim and driven through
the X server sway runs in."""

import os
import time
import unittest

import xwindows
from pictures import Pictures
from program import Program, UserHome
from saver import SpriteChecks
from spritefinder import SpriteError
from travel import TRAVEL_SECONDS, wait_for_travel
from waylandsession import DESKTOP_RGB, PANEL_RGB, WaylandSession
from xharness import Config, ProgramRuns, settings_text, wait_until

# Where the box is looked for against a seam between two outputs side by side, and how often.
SEAM_PLACES = {"first", "second", "across"}
SEAM_LOOK_SECONDS = 0.2

GONE_SECONDS = 10
SETTLE_SECONDS = 0.5
FAR_FROM_SPRITE = 40
POINTER_BOX = 16  # the pointer's image lies within this square from its hot spot


def shows_desktop(image):
    """True when some pixel of the desktop or the panel shows (nothing covers it there)."""
    colours = {bytes(DESKTOP_RGB), bytes(PANEL_RGB)}
    rgb = image.rgb
    # Every 7th pixel of every 7th row is enough to see a bare output or panel.
    stride = image.width * 3
    return any(rgb[row * stride + col * 3:row * stride + col * 3 + 3] in colours
               for row in range(0, image.height, 7) for col in range(0, image.width, 7))


class WaylandTest(ProgramRuns, SpriteChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.config = Config()
        cls.pictures = Pictures(cls.config.assets)
        cls.finder = cls.pictures.sprite_finder()
        cls.start_session()

    @classmethod
    def make_session(cls, log_dir):
        """The session the class's tests run in, not yet started; a compositor's own class
        names another."""
        return WaylandSession(log_dir)

    @classmethod
    def start_session(cls):
        log_dir = os.path.join(cls.config.artifacts, cls.__name__)
        os.makedirs(log_dir, exist_ok=True)
        cls.session = cls.make_session(log_dir)
        cls.addClassCleanup(cls.session.close)
        cls.session.start()
        cls.x = getattr(cls.session, "x", None)  # none where the compositor has no X server
        cls.first_outputs = cls.session.outputs()
        cls.executable = cls.session.copy_in(cls.config.executable)  # its sound file too

    def setUp(self):
        # sway here cannot take an added output away again: a test that changed the outputs
        # (another run of it too) gets a session of its own.
        if self.session.outputs() != self.first_outputs:
            self.session.close()
            self.start_session()
        self.home = UserHome(parent=self.session.root)
        self.addCleanup(self.home.cleanup)
        self.session.give(self.home.path)
        self.park_pointer()

    def park_pointer(self):
        """In the first output's bottom-right corner, where the sprite does not start."""
        x, y, w, h = self.session.outputs()["X11-1"]
        xwindows.move_pointer(self.x, x + w - FAR_FROM_SPRITE, y + h - FAR_FROM_SPRITE)

    # ---- Starting and ending

    def program_env(self, extra=None):
        env = {"WAYLAND_DISPLAY": self.session.env["WAYLAND_DISPLAY"],
               "XDG_RUNTIME_DIR": self.session.runtime, **self.session.sanitizer_env()}
        env.update(extra or {})
        return env

    def start(self, *args, env=None, home=None, audio_file=None):
        """`audio_file` (in the home) gets what the program plays, through SDL's disk driver."""
        home = home or self.home
        program = Program(self.executable, args, home, None, audio_file=audio_file,
                          extra_env=self.program_env(env), spawn=self.session.spawn)
        self.addCleanup(self._finish, program)
        return program

    def start_saver(self, settings=None, env=None, audio_file=None):
        self.home.write_settings(settings_text(**(settings or {})))
        self.session.give(self.home.path)
        return self.start("/s", env=env, audio_file=audio_file)

    def assert_still_saving(self, program):
        self.assertTrue(program.running(), program.describe())
        self.assertFalse(shows_desktop(self.screenshot()), "the saver no longer covers it all")

    def assert_ends(self, program):
        """Exit code 0, and the desktop back on every output."""
        self.assert_exits(program, 0)
        wait_until(lambda: shows_desktop(self.screenshot()), GONE_SECONDS,
                   "the desktop to show again")

    # ---- Screenshots

    def screenshot(self):
        """Every output, with the pointer wherever it shows."""
        return self.session.screenshot(with_pointer=True)

    def wait_for_box_on_both_sides_of(self, seam):
        """Until the box has been seen wholly left of `seam` (an x in the area), wholly right of
        it, and across it; every look must find the box. SlowDraw when its run is too slow."""
        seen = set()

        def seen_everywhere():
            sprite = self.sighting()
            self.assertIsNotNone(sprite, "the box vanished")
            if sprite.x + sprite.width <= seam:
                seen.add("first")
            elif sprite.x >= seam:
                seen.add("second")
            else:
                seen.add("across")
            return seen == SEAM_PLACES

        wait_for_travel(seen_everywhere, TRAVEL_SECONDS,
                        lambda: f"the box on both outputs and across (seen only {sorted(seen)})",
                        poll=SEAM_LOOK_SECONDS)

    def pointer_shows(self):
        """True when the pointer is seen on the desktop at its place (a check that could
        fail, for the checks that it is not seen over the saver)."""
        shot = self.screenshot()
        px, py = xwindows.pointer_position(self.x)
        left, top, _w, _h = self.session.area()
        return any(shot.pixel(x - left, y - top) != DESKTOP_RGB
                   for x in range(px, min(px + POINTER_BOX, shot.width + left))
                   for y in range(py, min(py + POINTER_BOX, shot.height + top)))

    def sighting(self, shot=None):
        """As SpriteChecks.sighting, but a fresh screenshot that shows more than one sprite is
        taken once more before that counts: grim takes each output's picture on its own, and
        one taken just before a tick and the other just after show the box's halves apart."""
        if shot is None:
            try:
                return self.finder.find(self.screenshot())
            except SpriteError:
                pass
        return super().sighting(shot)

    def background_point(self, sprite):
        """A point on the black far from the sprite, in layout (and X screen) coordinates."""
        left, top, width, height = self.session.area()
        inset = FAR_FROM_SPRITE
        corners = [(left + inset, top + height - inset), (left + width - inset, top + inset),
                   (left + inset, top + inset), (left + width - inset, top + height - inset)]
        cx, cy = sprite.centre
        return max(corners, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)


def settle():
    time.sleep(SETTLE_SECONDS)

