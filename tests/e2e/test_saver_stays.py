"""The saver stays while nothing happens, whatever the pointer's place; a second start leaves it
alone; and it never writes the settings file."""

import os
import time
import unittest

import xwindows
from saver import SaverTest

IDLE_SECONDS = 5
SECOND_START_SECONDS = 10
# A stored file as a user might have left it: comments, odd spacing, another section, and a
# time stamp from long ago, so that any rewrite or touch shows.
STORED_SETTINGS = (b"; my saver\r\n[Other Program]\r\nspeed=3\r\n\r\n"
                   b"[Vantu Skelbin Screen Saver]\r\n  Speed = 12 \r\nend sound=no\r\n"
                   b"Bounce Sound File=vorbel.wav\r\n")
STORED_MTIME_NS = 1_000_000_000 * 1_000_000_000  # 2001-09-09


class SaverStaysChecks:
    """Shared by the runs with and without a window manager."""

    def pointer_places(self):
        w, h = self.x.width, self.x.height
        # The sprite starts near the top-left corner, its middle about here.
        over_the_start = (67, 134)
        return [("centre", (w // 2, h // 2)), ("top-left corner", (0, 0)),
                ("far corner", (w - 1, h - 1)), ("over the sprite's start", over_the_start)]

    def test_stays_while_nothing_happens(self):
        for label, place in self.pointer_places():
            with self.subTest(label):
                xwindows.move_pointer(self.x, *place)
                with self.started("/s") as program:
                    window = self.wait_for_saver(program)
                    self.wait_for_sprite()
                    deadline = time.monotonic() + IDLE_SECONDS
                    while time.monotonic() < deadline:
                        self.assert_still_saving(program, window)
                        self.assertIsNotNone(self.sighting(), "the sprite vanished")
                    self.assertEqual(xwindows.pointer_position(self.x), place)

    def test_a_second_start_ends_at_once_and_the_saver_stays(self):
        program = self.start_saver()
        window = self.wait_for_saver(program)
        self.wait_for_sprite()

        second = self.start("/s")
        self.assert_exits(second, 0, timeout=SECOND_START_SECONDS)
        self.assert_still_saving(program, window)
        self.assertEqual(self.app_windows(), self.windows_of(program),
                         "a window of the second start")
        self.assertIsNotNone(self.sighting(), "the sprite vanished")

    def test_the_settings_file_is_neither_written_nor_touched(self):
        self.home.write_settings(STORED_SETTINGS)
        os.utime(self.home.settings_path, ns=(STORED_MTIME_NS, STORED_MTIME_NS))
        before = os.stat(self.home.settings_path)

        program = self.start("/s")
        window = self.wait_for_saver(program)
        self.wait_for_sprite()
        xwindows.keys(self.x, "a")
        self.assert_ends(program, window)

        after = os.stat(self.home.settings_path)
        self.assertEqual(self.home.read_settings(), STORED_SETTINGS)
        self.assertEqual((after.st_mtime_ns, after.st_ino), (before.st_mtime_ns, before.st_ino),
                         "the file was rewritten or replaced")
        self.assertEqual(sorted(os.listdir(self.home.config)), [os.path.basename(
            self.home.settings_path)], "the saver left a file beside the settings")


class SaverStaysWithoutWindowManager(SaverStaysChecks, SaverTest):
    pass


class SaverStaysUnderOpenbox(SaverStaysChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
