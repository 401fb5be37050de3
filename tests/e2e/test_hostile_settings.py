"""Whatever lies where the settings file should be, the dialog opens and stays up; "Save && Close"
either stores the settings and ends, or says why it cannot and keeps the dialog open."""

import os
import stat
import time
import unittest

from inifile import section_values
import xwindows
from xharness import (BUTTON_CLOSE, DEFAULT_SETTINGS, SETTINGS_SECTION, WINDOW_SECONDS, E2ETest,
                      wait_until)

OPEN_SECONDS = 10  # "within a few seconds", with room for a loaded machine
ALIVE_SECONDS = 1.0
CLOSE_SECONDS = 30  # an 8 MiB file is read and rewritten once per key
RANDOM_BYTES = 8 * 1024 * 1024
NUL_BYTES = 64 * 1024


def make_fifo(path):
    os.mkfifo(path)


def make_directory(path):
    os.mkdir(path)


def make_link_to_dev_zero(path):
    os.symlink("/dev/zero", path)


def make_random_file(path):
    with open(path, "wb") as f:
        f.write(os.urandom(RANDOM_BYTES))


def make_nul_file(path):
    with open(path, "wb") as f:
        f.write(b"\0" * NUL_BYTES)


def still_fifo(test, path):
    test.assertTrue(stat.S_ISFIFO(os.lstat(path).st_mode), "the FIFO is left as it was")


def still_directory(test, path):
    test.assertTrue(stat.S_ISDIR(os.lstat(path).st_mode), "the directory is left as it was")


def still_link_to_dev_zero(test, path):
    test.assertEqual(os.readlink(path), "/dev/zero")
    test.assertTrue(stat.S_ISCHR(os.stat("/dev/zero").st_mode), "/dev/zero is still a device")


def holds_defaults(test, path):
    # The file was read as holding none of our keys, so every value shown was a default.
    with open(path, "rb") as f:
        test.assertEqual(section_values(f.read(), SETTINGS_SECTION), DEFAULT_SETTINGS)


SAVED, REFUSED = True, False
CASES = [
    ("FIFO", make_fifo, REFUSED, still_fifo),
    ("directory", make_directory, REFUSED, still_directory),
    ("symbolic link to /dev/zero", make_link_to_dev_zero, REFUSED, still_link_to_dev_zero),
    ("8 MiB of random bytes", make_random_file, SAVED, holds_defaults),
    ("NUL bytes", make_nul_file, SAVED, holds_defaults),
]


class HostileSettingsFiles(E2ETest):
    def test_the_dialog_opens_and_save_and_close_ends_cleanly_or_says_why(self):
        for label, make, saved, check_after in CASES:
            with self.subTest(label):
                path = self.home.settings_path
                remove(path)
                make(path)
                with self.started("/c") as program:
                    window = self.wait_for_window(program, timeout=OPEN_SECONDS)
                    time.sleep(ALIVE_SECONDS)
                    self.assertTrue(program.running(), program.describe())

                    self.click_control(window, BUTTON_CLOSE)
                    if saved:
                        self.assert_exits(program, 0, timeout=CLOSE_SECONDS)
                    else:
                        self.assert_refused(program, window)
                check_after(self, path)

    def assert_refused(self, program, dialog):
        box = wait_until(
            lambda: next((w for w in self.windows_of(program) if w.id != dialog.id), None),
            CLOSE_SECONDS, "the message box that says why nothing was saved")
        xwindows.keys(self.x, "Return")
        wait_until(lambda: xwindows.map_state(self.x, box) != xwindows.VIEWABLE, WINDOW_SECONDS,
                   "the message box to close")
        self.assertEqual([w.id for w in self.windows_of(program)], [dialog.id],
                         "the dialog stays open")


def remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        os.rmdir(path)
    elif os.path.lexists(path):
        os.unlink(path)


if __name__ == "__main__":
    unittest.main()
