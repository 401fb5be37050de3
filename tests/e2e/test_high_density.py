"""On a screen of twice the density (QT_SCALE_FACTOR=2, or the desktop's font resolution at
192 dpi) everything is twice as large, and the pictures stay sharp: each of their pixels a 2x2
block of its own colour."""

import unittest

from saver import SaverTest
from xharness import DIALOG_CLIENT_SIZE, LOGO_POSITION, SPRITE_POSITION, E2ETest

FACTOR = 2
DOUBLE_DENSITY = {"QT_SCALE_FACTOR": str(FACTOR)}
# As xrdb writes the resource that desktops set for a high-density screen.
DOUBLE_DENSITY_RESOURCES = f"Xft.dpi:\t{96 * FACTOR}\n"
SAMPLES = 10
SCREEN = (1280, 800)  # room for the doubled dialog at its doubled place


def doubled(point):
    return tuple(FACTOR * v for v in point)


class DialogChecks:
    """Shared by the runs with and without a window manager."""

    SCREEN = SCREEN

    def test_the_dialog_is_twice_as_large_with_sharp_pictures(self):
        program = self.start("/c", env=DOUBLE_DENSITY)
        window = self.wait_for_window(program)
        self.assertEqual((window.width, window.height), doubled(DIALOG_CLIENT_SIZE))
        self.wait_for_pictures(window, [
            (self.pictures.logo.enlarged(FACTOR), doubled(LOGO_POSITION)),
            (self.pictures.sprites["Front"].enlarged(FACTOR), doubled(SPRITE_POSITION)),
        ])


class SaverChecks:
    """Shared by the runs with and without a window manager."""

    SCREEN = SCREEN
    FACTOR = FACTOR

    def test_the_saver_shows_a_sharp_sprite_of_twice_the_size_wholly_on_screen(self):
        self.assert_doubled_sprite(self.start("/s", env=DOUBLE_DENSITY))

    def test_the_desktops_font_resolution_doubles_the_sprite_too(self):
        self.x.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                    DOUBLE_DENSITY_RESOURCES])
        self.addCleanup(self.x.run, ["xprop", "-root", "-remove", "RESOURCE_MANAGER"])
        self.assert_doubled_sprite(self.start("/s"))

    def assert_doubled_sprite(self, program):
        window = self.wait_for_saver(program)
        # The finder knows the views only as doubled pictures: 270x538, in 2x2 blocks.
        self.wait_for_sprite()
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(), "the sprite vanished")
        self.assert_still_saving(program, window)


class HighDensityDialogWithoutWindowManager(DialogChecks, E2ETest):
    pass


class HighDensityDialogUnderOpenbox(DialogChecks, E2ETest):
    WITH_WM = True


class HighDensitySaverWithoutWindowManager(SaverChecks, SaverTest):
    pass


class HighDensitySaverUnderOpenbox(SaverChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
