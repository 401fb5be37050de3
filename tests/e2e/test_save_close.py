""""Save && Close" writes what the dialog shows and ends the program with exit code 0."""

import os
import unittest

import xwindows
from inifile import section_values
from xharness import (BUTTON_CLOSE, CHECK_BOX_BOUNCE, DEFAULT_SETTINGS, SETTINGS_SECTION,
                      WINDOW_SECONDS, E2ETest, wait_until,
                      settings_text)

# From the focused button, Tab goes round to the about text, then to the scroll bar.
TO_SCROLL_BAR = ("Tab", "Tab")

# Settings files as Windows leaves them, each with what no decoder takes outside the saver's
# keys: (byte-order mark, encoder, line before the section, lines after it, bytes at the end).
MARKED_FILES = {
    "UTF-8, a malformed byte in a comment": (
        b"\xef\xbb\xbf", lambda t: t.encode("utf-8", "surrogateescape"), "; caf\udce9",
        ["[other]", "name=\udcff\udcfe"], b""),
    "UTF-16 little-endian, a lone surrogate and an odd byte at the end": (
        b"\xff\xfe", lambda t: t.encode("utf-16-le", "surrogatepass"), "; lone \ud800",
        ["; end"], b"A"),
    "UTF-16 big-endian, a lone surrogate in another section": (
        b"\xfe\xff", lambda t: t.encode("utf-16-be", "surrogatepass"), "; settings",
        ["[other]", "name=\udc00"], b""),
}


def marked_settings(mark, encode, before, after, tail, bounce):
    """The file with every key the dialog writes, Bounce Sound set to `bounce`."""
    lines = [before, f"[{SETTINGS_SECTION}]", "speed=12", "Start Sound=no",
             f"Bounce Sound={bounce}", "End Sound=yes", "Start Sound File=vorbel.wav",
             "Bounce Sound File=vorbel.wav", "End Sound File=vorbel.wav", *after]
    return mark + encode("\r\n".join(lines) + "\r\n") + tail


class SaveAndClose(E2ETest):
    WITH_WM = True

    def save_and_close(self, program, window):
        self.click_control(window, BUTTON_CLOSE)
        self.assert_exits(program, 0)
        return section_values(self.home.read_settings(), SETTINGS_SECTION)

    def test_without_a_settings_file_the_defaults_are_written(self):
        program = self.start("/c")
        window = self.wait_for_window(program)
        self.assertEqual(self.save_and_close(program, window), DEFAULT_SETTINGS)

    def test_what_the_user_changed_is_written(self):
        cases = [
            ("right arrow click and Bounce Sound ticked",
             lambda w: (self.click_right_arrow(w), self.click_control(w, CHECK_BOX_BOUNCE)),
             {"speed": "8", "bounce sound": "yes"}),
            ("Page Down on the scroll bar", lambda w: xwindows.keys(self.x, *TO_SCROLL_BAR, "Next"),
             {"speed": "10"}),
            ("End on the scroll bar, then space on the Start Sound check box",
             lambda w: xwindows.keys(self.x, *TO_SCROLL_BAR, "End", "Tab", "Tab", "space"),
             {"speed": "50", "start sound": "yes"}),
        ]
        for label, act, changed in cases:
            with self.subTest(label):
                self.home.write_settings(b"")
                with self.started("/c") as program:
                    window = self.wait_for_focus(program)
                    act(window)
                    self.assertEqual(self.save_and_close(program, window),
                                     {**DEFAULT_SETTINGS, **changed})

    # Qt's horizontal scroll bar inverts its arrow keys; the speed bar must not.
    def test_right_arrow_key_moves_towards_fast(self):
        self.home.write_settings(b"")
        with self.started("/c") as program:
            window = self.wait_for_focus(program)
            xwindows.keys(self.x, *TO_SCROLL_BAR, "Right", "Right", "Right", "Left")
            self.assertEqual(self.save_and_close(program, window)["speed"], "10")

    def test_stored_values_come_back_as_the_dialog_showed_them(self):
        stored_file = "/usr/share/sounds/bounce.wav"
        cases = [
            ("odd speed is made even", {"Speed": "7"}, {"speed": "8"}),
            ("speed above the scroll bar's range", {"Speed": "100"}, {"speed": "50"}),
            ("flags and file names kept",
             {"End_Sound": "YES", "Start_Sound": "none", "Bounce_Sound_File": stored_file},
             {"end sound": "yes", "start sound": "yes", "bounce sound file": stored_file}),
        ]
        for label, stored, written in cases:
            with self.subTest(label):
                self.home.write_settings(settings_text(**stored))
                with self.started("/c") as program:
                    window = self.wait_for_window(program)
                    self.assertEqual(self.save_and_close(program, window),
                                     {**DEFAULT_SETTINGS, **written})

    def test_a_save_changes_only_the_lines_of_what_changed(self):
        for label, layout in MARKED_FILES.items():
            with self.subTest(label):
                self.home.write_settings(marked_settings(*layout, bounce="no"))
                with self.started("/c") as program:
                    window = self.wait_for_focus(program)
                    self.click_control(window, CHECK_BOX_BOUNCE)
                    self.save_and_close(program, window)
                saved = marked_settings(*layout, bounce="yes")
                self.assertEqual(self.home.read_settings(), saved)
                # Saved again as it is: not a byte changes.
                with self.started("/c") as program:
                    self.save_and_close(program, self.wait_for_window(program))
                self.assertEqual(self.home.read_settings(), saved)

    def test_a_failed_write_keeps_the_dialog_open_and_says_why(self):
        # A regular file where the settings directory would be: a write fails for root too.
        blocker = self.home.file("not-a-directory")
        with open(blocker, "wb"):
            pass
        config = os.path.join(blocker, "config")
        with self.started("/c", env={"XDG_CONFIG_HOME": config}) as program:
            dialog = self.wait_for_focus(program)
            self.click_control(dialog, BUTTON_CLOSE)
            box = wait_until(
                lambda: next((w for w in self.windows_of(program) if w.id != dialog.id), None),
                WINDOW_SECONDS, "the program's message box")
            self.assertEqual(box.name, "Vantu Skelbin Screen Saver")
            wait_until(lambda: self.has_focus(box), WINDOW_SECONDS, "the message box's focus")
            xwindows.keys(self.x, "Return")
            wait_until(lambda: xwindows.map_state(self.x, box) != xwindows.VIEWABLE,
                       WINDOW_SECONDS, "the message box to close")
            self.assertTrue(program.running(), program.describe())
            self.assertEqual([w.id for w in self.windows_of(program)], [dialog.id],
                             "the dialog stays open")


if __name__ == "__main__":
    unittest.main()
