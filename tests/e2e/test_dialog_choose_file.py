"""A user's whole round in the dialog: faster speed, two cues on, a bounce sound chosen in the
file chooser, "Save && Close"; the file says so, and the end cue is heard after the click."""

import os
import unittest

import audio
import xwindows
from inifile import section_entries
from xharness import (BUTTON_BOUNCE_FILE, BUTTON_CLOSE, BUTTON_START_FILE, CHECK_BOX_END,
                      CHECK_BOX_START, DEFAULT_SOUND_FILE, SETTINGS_SECTION, WINDOW_SECONDS, E2ETest, wait_until)

ARROW_CLICKS = 2  # each a small step of 2, from the default 6
CHOSEN_TONE_SECONDS = 0.5
CHOSEN_TONE_HZ = 660
CHOSEN_TONE_AMPLITUDE = 0.5


class ChooseFileChecks:
    """Shared by the runs with and without a window manager."""

    def chooser_of(self, program, dialog):
        others = [w for w in self.windows_of(program) if w.id != dialog.id]
        return others[0] if len(others) == 1 else None

    def test_changes_and_a_chosen_bounce_file_are_saved(self):
        # A name with a space, in a directory of its own: typed as a whole path.
        sounds = self.home.file("my sounds")
        os.mkdir(sounds)
        chosen = os.path.join(sounds, "bounce tone.wav")
        audio.write_tone(chosen, CHOSEN_TONE_SECONDS, CHOSEN_TONE_HZ, CHOSEN_TONE_AMPLITUDE)
        capture = self.home.file("heard.raw")
        program = self.start("/c", audio_file=capture)
        dialog = self.wait_for_window(program)

        for _ in range(ARROW_CLICKS):
            self.click_right_arrow(dialog)
        self.click_control(dialog, CHECK_BOX_START)
        self.click_control(dialog, CHECK_BOX_END)
        self.click_control(dialog, BUTTON_BOUNCE_FILE)
        chooser = wait_until(lambda: self.chooser_of(program, dialog), WINDOW_SECONDS,
                             "the file chooser")
        wait_until(lambda: self.has_focus(chooser), WINDOW_SECONDS, "the file chooser's focus")
        # The file-name box has the focus and holds the old name: replace it.
        xwindows.keys(self.x, "ctrl+a")
        self.x.run(["xdotool", "type", "--delay", "20", chosen])
        xwindows.keys(self.x, "Return")
        wait_until(lambda: xwindows.map_state(self.x, chooser) != xwindows.VIEWABLE,
                   WINDOW_SECONDS, "the file chooser to close")
        # The bounce cue is off: choosing its file plays nothing, and nothing else has yet.
        self.assertFalse(os.path.exists(capture) and audio.audible_span(
            audio.read_device_capture(capture)), "a sound played before Save && Close")

        self.click_control(dialog, BUTTON_CLOSE)
        self.assert_exits(program, 0)
        self.assertEqual(section_entries(self.home.read_settings(), SETTINGS_SECTION), [
            ("speed", "10"),
            ("Start Sound", "yes"),
            ("Bounce Sound", "no"),
            ("End Sound", "yes"),
            ("Start Sound File", DEFAULT_SOUND_FILE),
            ("Bounce Sound File", chosen),
            ("End Sound File", DEFAULT_SOUND_FILE),
        ])
        self.assert_heard(capture, self.config.sound_beside_executable)


class ChooseFileWithoutWindowManager(ChooseFileChecks, E2ETest):
    pass


class ChooseFileUnderOpenbox(ChooseFileChecks, E2ETest):
    WITH_WM = True

    def test_a_bare_name_is_offered_where_it_plays_from(self):
        # The working directory (the home) has no vorbel.wav; the program's directory has.
        program = self.start("/c")
        dialog = self.wait_for_window(program)
        self.click_control(dialog, BUTTON_START_FILE)
        chooser = wait_until(lambda: self.chooser_of(program, dialog), WINDOW_SECONDS,
                             "the file chooser")
        wait_until(lambda: self.has_focus(chooser), WINDOW_SECONDS, "the file chooser's focus")
        # Confirmed as offered: the chooser takes only a file that exists where it looks.
        xwindows.keys(self.x, "Return")
        wait_until(lambda: xwindows.map_state(self.x, chooser) != xwindows.VIEWABLE,
                   WINDOW_SECONDS, "the file chooser to close on the offered file")
        self.click_control(dialog, BUTTON_CLOSE)
        self.assert_exits(program, 0)
        self.assertEqual(
            dict(section_entries(self.home.read_settings(), SETTINGS_SECTION))["Start Sound File"],
            self.config.sound_beside_executable)


if __name__ == "__main__":
    unittest.main()
