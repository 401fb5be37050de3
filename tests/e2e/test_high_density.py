"""On a screen of twice the density (QT_SCALE_FACTOR=2, or the desktop's font resolution at
192 dpi) everything is twice as large, and the pictures stay sharp: each of their pixels a 2x2
block of its own colour. However a density is named, the saver draws its box at the scale Qt
draws the dialog at; and no density, however absurd, ends the saver or lets it ask for absurd
memory."""

import unittest

import xwindows
from hostile_cues import sanitized
from saver import SaverTest, settle
from xharness import DIALOG_CLIENT_SIZE, LOGO_POSITION, SPRITE_POSITION, E2ETest

FACTOR = 2
DOUBLE_DENSITY = {"QT_SCALE_FACTOR": str(FACTOR)}
# As xrdb writes the resource that desktops set for a high-density screen.
DOUBLE_DENSITY_RESOURCES = f"Xft.dpi:\t{96 * FACTOR}\n"
SAMPLES = 10
SCREEN = (1280, 800)  # room for the doubled dialog at its doubled place

# Some desktops hold many other resources before the density: more than 64 KiB of them.
LARGE_DATABASE = "".join(f"Emacs.font{i}:\tMonospace-{i}\n" for i in range(4000))
# The ways a density is named, and the factor Qt 6.4's X platform drew the dialog at for each
# (seen by experiment): (label, root window resources, environment, factor).
DENSITIES = [
    ("a whole Xft.dpi", "Xft.dpi:\t192\n", {}, 2),
    ("a fractional Xft.dpi", "Xft.dpi:\t192.0\n", {}, 2),
    ("a fraction rounded to the nearest", "Xft.dpi:\t191.6\n", {}, 2),
    ("the Round policy", "Xft.dpi:\t144\n", {"QT_SCALE_FACTOR_ROUNDING_POLICY": "Round"}, 2),
    ("the Floor policy", "Xft.dpi:\t144\n", {"QT_SCALE_FACTOR_ROUNDING_POLICY": "Floor"}, 1),
    ("the RoundPreferFloor policy", "Xft.dpi:\t168\n",
     {"QT_SCALE_FACTOR_ROUNDING_POLICY": "RoundPreferFloor"}, 2),
    ("QT_SCALE_FACTOR over a rounded density", "Xft.dpi:\t144\n",
     {"QT_SCALE_FACTOR_ROUNDING_POLICY": "Floor", "QT_SCALE_FACTOR": "2"}, 2),
    ("scaling switched off", "Xft.dpi:\t192\n", {"QT_ENABLE_HIGHDPI_SCALING": "0"}, 1),
    ("an empty list of screen factors", "Xft.dpi:\t192\n", {"QT_SCREEN_SCALE_FACTORS": ""}, 2),
    ("the user's own font resolution", "Xft.dpi:\t96\n", {"QT_FONT_DPI": "192"}, 2),
    ("a later line that names no density", "Xft.dpi:\t192\nXft.dpi:\t0\n", {}, 1),
    ("after a large resource database", LARGE_DATABASE + "Xft.dpi:\t192\n", {}, 2),
]
# Densities no screen has: (label, root window resources or None, environment).
ABSURD_DENSITIES = [
    ("a huge Xft.dpi", "Xft.dpi:\t2000000000\n", {}),
    ("an Xft.dpi beyond an int", "Xft.dpi:\t1e300\n", {}),
    ("a huge QT_SCALE_FACTOR", None, {"QT_SCALE_FACTOR": "1e9"}),
    ("an infinite QT_SCALE_FACTOR", None, {"QT_SCALE_FACTOR": "inf"}),
    ("a NaN QT_SCALE_FACTOR", None, {"QT_SCALE_FACTOR": "nan"}),
    ("a negative QT_SCALE_FACTOR", None, {"QT_SCALE_FACTOR": "-2"}),
    ("a huge QT_FONT_DPI", None, {"QT_FONT_DPI": "2000000000"}),
]
# Far above what the saver maps at any sane scale, far below what an absurd one asked for.
MAX_MAPPED_BYTES = 1 << 30


def doubled(point):
    return tuple(FACTOR * v for v in point)


def set_resources(test, resources):
    """The root window's resources, as xrdb sets them, taken away when the test ends."""
    test.x.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                resources])
    test.addCleanup(test.x.run, ["xprop", "-root", "-remove", "RESOURCE_MANAGER"])


def mapped_bytes(pid):
    """The most address space the process has had mapped (VmPeak)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmPeak:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmPeak")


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
        set_resources(self, DOUBLE_DENSITY_RESOURCES)
        self.assert_doubled_sprite(self.start("/s"))

    def test_an_absurd_density_neither_ends_the_saver_nor_keeps_a_key_from_it(self):
        for label, resources, env in ABSURD_DENSITIES:
            with self.subTest(label):
                if resources is not None:
                    set_resources(self, resources)
                with self.started("/s", env=env) as program:
                    window = self.wait_for_saver(program)
                    settle()
                    self.assert_still_saving(program, window)
                    if not sanitized():  # its shadow memory maps terabytes
                        self.assertLess(mapped_bytes(program.pid), MAX_MAPPED_BYTES)
                    xwindows.keys(self.x, "a")
                    self.assert_ends(program, window)
                if resources is not None:
                    self.x.run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"])

    def assert_doubled_sprite(self, program):
        window = self.wait_for_saver(program)
        # The finder knows the views only as doubled pictures: 270x538, in 2x2 blocks.
        self.wait_for_sprite()
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(), "the sprite vanished")
        self.assert_still_saving(program, window)


class SaverAgreesWithTheDialogWithoutWindowManager(SaverTest):
    """However a density is named, the saver's box is drawn at the dialog's scale."""

    SCREEN = SCREEN

    def test_the_saver_draws_at_the_dialogs_scale(self):
        for label, resources, env, factor in DENSITIES:
            with self.subTest(label):
                set_resources(self, resources)
                with self.started("/c", env=env) as dialog:
                    window = self.wait_for_window(dialog)
                    self.assertEqual((window.width, window.height),
                                     tuple(factor * v for v in DIALOG_CLIENT_SIZE),
                                     "the dialog's scale is not Qt's")
                self.finder = self.pictures.sprite_finder(factor)
                with self.started("/s", env=env) as saver:
                    self.wait_for_saver(saver)
                    self.wait_for_sprite()
                self.x.run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"])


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
