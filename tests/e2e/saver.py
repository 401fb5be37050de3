"""The saver as the tests see it: a window over the whole screen with one sprite on black.

The root window is painted a colour of its own first, so that any bare screen the saver
failed to cover shows in a screenshot.
"""

import time

import xwindows
from spritefinder import SpriteError
from xharness import WINDOW_SECONDS, E2ETest, settings_text, wait_until

SAVER_SCREEN = (1024, 768)
BARE_ROOT_RGB = (0x5A, 0x7D, 0x9A)
BARE_ROOT_COLOR = "#{:02x}{:02x}{:02x}".format(*BARE_ROOT_RGB)
SPRITE_SECONDS = 10  # from a mapped window to the first tick's picture, on a loaded machine
# Long enough for the saver's event loop to have handled what was just sent to it.
SETTLE_SECONDS = 0.5
FAR_FROM_SPRITE = 40  # a background point keeps this far from the sprite's picture


class SpriteChecks:
    """Looking for the one sprite on screenshots; the class gives screenshot(), finder and
    save_screenshot(label)."""

    def sighting(self, shot=None):
        """The sprite on a screenshot of the whole screen; None while the screen is plain
        black. SpriteError (saving the screenshot) when anything else shows."""
        shot = shot or self.screenshot()
        try:
            return self.finder.find(shot)
        except SpriteError:
            self.save_screenshot("not-one-sprite", shot)
            raise

    def wait_for_sprite(self, timeout=SPRITE_SECONDS):
        """The first screenshot that shows exactly the sprite on black, with nothing else.

        Until then the saver may still be painting; the last problem seen is the failure."""
        last = {"problem": "the screen stayed plain black"}

        def shown():
            shot = self.screenshot()
            try:
                found = self.finder.find(shot)
            except SpriteError as e:
                last["problem"], last["shot"] = str(e), shot
                return None
            if found is None:
                last["problem"], last["shot"] = "the screen stayed plain black", shot
            return found

        try:
            return wait_until(shown, timeout, "the screen to show only the sprite")
        except AssertionError:
            if "shot" in last:
                self.save_screenshot("no-sprite", last["shot"])
            raise AssertionError(f"after {timeout} s: {last['problem']}") from None


class SaverTest(SpriteChecks, E2ETest):
    SCREEN = SAVER_SCREEN
    FACTOR = 1  # the sprite's pixels as blocks of this size (a high-density screen)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        xwindows.set_root_color(cls.x, BARE_ROOT_COLOR)
        cls.finder = cls.pictures.sprite_finder(cls.FACTOR)

    def start_saver(self, settings=None, **kwargs):
        """`vantusav /s` with its own settings file (all defaults unless given)."""
        self.home.write_settings(settings_text(**(settings or {})))
        return self.start("/s", **kwargs)

    def wait_for_saver(self, program):
        """The saver's window once it is viewable and covers the whole screen."""
        full = (0, 0, self.x.width, self.x.height)

        def covering():
            window = self.wait_for_window(program)
            return window if (window.x, window.y, window.width, window.height) == full else None

        return wait_until(covering, WINDOW_SECONDS, "the saver's window to cover the screen")

    def background_point(self, sprite):
        """A point on the black background far from the sprite: the screen corner (inset)
        farthest from it."""
        inset = FAR_FROM_SPRITE
        corners = [(inset, inset), (self.x.width - inset, inset),
                   (inset, self.x.height - inset), (self.x.width - inset, self.x.height - inset)]
        cx, cy = sprite.centre
        return max(corners, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)

    def assert_still_saving(self, program, window):
        self.assertTrue(program.running(), program.describe())
        self.assertEqual(xwindows.map_state(self.x, window), xwindows.VIEWABLE,
                         "the saver's window is no longer shown")

    def assert_ends(self, program, window):
        """Exit code 0, and the window gone."""
        self.assert_exits(program, 0)
        self.assertIsNone(xwindows.map_state(self.x, window), "the saver's window is left")


def settle():
    time.sleep(SETTLE_SECONDS)
