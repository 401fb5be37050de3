"""SIGTERM, SIGINT and SIGHUP end the saver and the dialog as closing does: the window goes, the
end cue plays when it is on, the exit code is 0, and the settings file is left as it was."""

import os
import signal
import unittest

import audio
from saver import SaverTest
from xharness import (BUTTON_BOUNCE_FILE, EXIT_SECONDS, WINDOW_SECONDS, settings_text,
                      wait_until)

SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)
STORED_MTIME_NS = 1_000_000_000 * 1_000_000_000  # 2001-09-09, so that any write shows
# A start cue long enough that waiting for its end is plainly not ending on the signal.
LONG_START_TONE_SECONDS = 12
START_TONE_HZ = 440
START_TONE_AMPLITUDE = 0.5
# From the signal to the exit, where the start cue would go on for many seconds more.
PROMPT_EXIT_SECONDS = 4


class SignalChecks:
    """Shared by the runs with and without a window manager."""

    def store_settings(self, end_sound):
        self.home.write_settings(settings_text(Speed="12", End_Sound="yes" if end_sound else "no"))
        os.utime(self.home.settings_path, ns=(STORED_MTIME_NS, STORED_MTIME_NS))
        return self.home.read_settings()

    def run_until_signal(self, mode, number, end_sound, before=None):
        """Starts `vantusav mode`, signals it once shown (and `before` has run); returns the
        sound capture's path."""
        stored = self.store_settings(end_sound)
        capture = self.home.file(f"{mode.strip('/')}-{number.name}.raw")
        if os.path.exists(capture):
            os.unlink(capture)
        with self.started(mode, audio_file=capture) as program:
            if mode == "/s":
                self.wait_for_saver(program)
                self.wait_for_sprite()
            else:
                window = self.wait_for_window(program)
                if before:
                    before(program, window)
            program.send_signal(number)
            wait_until(lambda: not self.windows_of(program), EXIT_SECONDS, "the window to go")
            self.assert_exits(program, 0)
        self.assertEqual(self.home.read_settings(), stored)
        self.assertEqual(os.stat(self.home.settings_path).st_mtime_ns, STORED_MTIME_NS,
                         "the settings file was written")
        return capture

    def test_each_signal_ends_it_with_the_end_cue(self):
        for mode in ("/s", "/c"):
            for number in SIGNALS:
                with self.subTest(mode=mode, signal=number.name):
                    capture = self.run_until_signal(mode, number, end_sound=True)
                    self.assert_heard(capture, self.config.sound_beside_executable)

    def test_without_the_end_cue_a_signal_ends_it_silently(self):
        for mode in ("/s", "/c"):
            with self.subTest(mode=mode):
                capture = self.run_until_signal(mode, signal.SIGTERM, end_sound=False)
                self.assertFalse(os.path.exists(capture), "the sound device was opened")

    def open_file_chooser(self, program, dialog):
        self.click_control(dialog, BUTTON_BOUNCE_FILE)
        wait_until(lambda: len(self.windows_of(program)) == 2, WINDOW_SECONDS, "the file chooser")

    def test_a_signal_while_the_file_chooser_is_open_ends_it(self):
        capture = self.run_until_signal("/c", signal.SIGHUP, end_sound=True,
                                        before=self.open_file_chooser)
        self.assert_heard(capture, self.config.sound_beside_executable)

    # The start cue plays before the event loop runs; a signal during it still ends the
    # saver promptly, without showing its window.
    def test_a_signal_during_the_start_cue_ends_it_promptly(self):
        tone = self.home.file("long start.wav")
        audio.write_tone(tone, LONG_START_TONE_SECONDS, START_TONE_HZ, START_TONE_AMPLITUDE)
        self.home.write_settings(settings_text(Start_Sound="yes", Start_Sound_File=tone))
        capture = self.home.file("start.raw")
        program = self.start("/s", audio_file=capture)
        wait_until(lambda: os.path.exists(capture) and audio.audible_span(
            audio.read_device_capture(capture)), WINDOW_SECONDS, "the start cue to play")

        program.send_signal(signal.SIGTERM)
        shown = wait_until(lambda: self.windows_of(program) or not program.running(),
                           PROMPT_EXIT_SECONDS, "the end after the signal", poll=0.01)
        self.assertIs(shown, True, "the saver showed its window after the signal")
        self.assert_exits(program, 0, timeout=PROMPT_EXIT_SECONDS)
        self.assertEqual(self.windows_of(program), [])


class SignalsWithoutWindowManager(SignalChecks, SaverTest):
    pass


class SignalsUnderOpenbox(SignalChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
