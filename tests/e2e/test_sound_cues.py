"""The cues as heard through SDL's disk driver: the end cue after the window has gone, and the
start cue in full before the saver shows."""

import os
import time
import unittest

import audio
import xwindows
from xharness import (BUTTON_CLOSE, EXIT_SECONDS, LENGTH_MARGIN_SECONDS, WINDOW_SECONDS, E2ETest,
                      settings_text, wait_until)

START_TONE_SECONDS = 2.0
LONG_END_TONE_SECONDS = 6.0
START_TONE_HZ = 440
START_TONE_AMPLITUDE = 0.5
POLL_SECONDS = 0.01


def frames_written(path):
    return os.path.getsize(path) // audio.DEVICE_FRAME_BYTES if os.path.exists(path) else 0


class SoundCues(E2ETest):
    def test_end_cue_plays_the_whole_wave_after_the_window_has_gone(self):
        self.home.write_settings(settings_text(End_Sound="yes"))
        capture = self.home.file("end.raw")
        program = self.start("/c", audio_file=capture)
        window = self.wait_for_window(program)

        self.click_control(window, BUTTON_CLOSE)
        # The first moment the window is gone while the program still runs, with how much
        # sound had been written by then.
        written_when_gone = None
        deadline = time.monotonic() + EXIT_SECONDS
        while program.running() and written_when_gone is None and time.monotonic() < deadline:
            if not self.windows_of(program):
                written_when_gone = frames_written(capture)
                still_running = program.running()
            time.sleep(POLL_SECONDS)
        self.assert_exits(program, 0)
        self.assertIsNotNone(written_when_gone, "the program ended before its window had gone")
        self.assertTrue(still_running, "the window went only as the program ended")

        heard = self.assert_heard(capture, self.config.sound_beside_executable)
        self.assertLess(written_when_gone, heard.span[1],
                        "the window was still there when the sound had been played to its end")

    def test_a_new_start_while_the_end_cue_plays_on_runs(self):
        # The window goes at once and the lock with it; the end cue may still play for a while.
        tone = self.home.file("end.wav")
        audio.write_tone(tone, LONG_END_TONE_SECONDS, START_TONE_HZ, START_TONE_AMPLITUDE)
        self.home.write_settings(settings_text(End_Sound="yes", End_Sound_File=tone))
        first = self.start("/s", audio_file=self.home.file("first.raw"))
        self.wait_for_window(first)
        xwindows.keys(self.x, "Escape")
        wait_until(lambda: not self.windows_of(first), WINDOW_SECONDS, "the saver's window to go")
        self.assertTrue(first.running(), "the end cue did not play on after the window went")

        second = self.start("/s")
        self.wait_for_window(second)
        self.assertTrue(first.running(), "the end cue had ended before the new start: no proof")
        self.assertTrue(second.running(), second.describe())
        self.assert_exits(first, 0, timeout=LONG_END_TONE_SECONDS + EXIT_SECONDS)

    def test_start_cue_is_heard_in_full_before_the_saver_shows(self):
        tone = self.home.file("start.wav")
        audio.write_tone(tone, START_TONE_SECONDS, START_TONE_HZ, START_TONE_AMPLITUDE)
        self.home.write_settings(settings_text(Start_Sound="yes", Start_Sound_File=tone))
        capture = self.home.file("start.raw")
        program = self.start("/s", audio_file=capture)

        def mapped():
            if not program.running():
                self.fail(f"ended before showing a window: {program.describe()}")
            return self.windows_of(program)

        wait_until(mapped, WINDOW_SECONDS + START_TONE_SECONDS, "the saver's window",
                   poll=POLL_SECONDS)
        # Read after the window was seen: a window shown early finds the tone still playing.
        heard = audio.read_device_capture(capture)
        span = audio.audible_span(heard)
        self.assertIsNotNone(span, "the start cue was not played before the window showed")
        heard_seconds = (span[1] - span[0]) / audio.DEVICE_RATE
        self.assertGreater(heard_seconds, START_TONE_SECONDS - LENGTH_MARGIN_SECONDS,
                           f"only {heard_seconds:.3f} s of the tone had been played when the "
                           "saver's window showed")
        self.assertLess(heard_seconds, START_TONE_SECONDS + LENGTH_MARGIN_SECONDS)
        self.assertTrue(program.running(), program.describe())


if __name__ == "__main__":
    unittest.main()
