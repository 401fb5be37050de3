"""The sound never holds the saver: with a sound server that takes the connection and never
answers, or one that hangs while the program plays through it, the window is up soon after the
start and a key takes it away and ends the program promptly, whichever cue is on. A start cue
still playing stops when the window closes. And the program leaves no process behind (no session
bus started for the sound libraries), with a working server or none."""

import os
import tempfile
import unittest

import audio
import children
from soundruns import (CUES, HEARD_MARGIN_SECONDS, LONG_TONE_RATE, LONG_TONE_SECONDS,
                       SHORT_TONE_SECONDS, TONE_AMPLITUDE, TONE_HZ, SoundServerRuns, pulse_env)
from soundserver import PulseServer, SilentServer


class HungSoundServer(SoundServerRuns):
    def setUp(self):
        super().setUp()
        self.server = SilentServer(self.home.path)
        self.addCleanup(self.server.close)

    def test_with_any_one_cue_on_the_window_shows_and_a_key_ends_it(self):
        for cue in CUES:
            with self.subTest(cue=cue):
                connections = self.server.connections
                self.run_saver({f"{cue}_Sound": "yes", "Speed": "50"},
                               env=pulse_env(self.server.address))
                self.assertGreater(self.server.connections, connections,
                                   "the program never tried the sound server")


class WorkingSoundServer(SoundServerRuns):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        directory = tempfile.TemporaryDirectory(prefix="vantusav-pulse-")
        cls.addClassCleanup(directory.cleanup)
        cls.pulse = PulseServer(directory.name, os.path.join(cls.config.artifacts,
                                                             "pulseaudio.log"))
        cls.addClassCleanup(cls.pulse.close)

    def test_the_end_cue_is_heard_through_the_server(self):
        capture = self.home.file("pulse.raw")
        recorder = self.pulse.record(capture)
        try:
            program = self.run_saver({"End_Sound": "yes"}, env=pulse_env(self.pulse.address))
        finally:
            children.stop(recorder)
        rate, wave = audio.read_wave(self.config.sound_beside_executable)
        wave_span = audio.audible_span(wave)
        span = audio.audible_span(audio.read_device_capture(capture))
        self.assertIsNotNone(span, f"nothing was heard: {program.describe()}")
        # The server's latency may shift the sound, not shorten it.
        heard = (span[1] - span[0]) / audio.DEVICE_RATE
        expected = (wave_span[1] - wave_span[0]) / rate
        self.assertGreater(heard, expected - HEARD_MARGIN_SECONDS,
                           f"{heard:.3f} s heard of a {expected:.3f} s cue")

    def hang_with_the_device_open(self, program):
        self.assertEqual(self.pulse.streams(), 1, f"no device open: {program.describe()}")
        self.pulse.hang()

    def test_a_server_that_hangs_before_the_start_or_while_the_device_is_open_holds_nothing(self):
        tone = self.home.file("short.wav")
        audio.write_tone(tone, SHORT_TONE_SECONDS, TONE_HZ, TONE_AMPLITUDE)
        settings = {"Start_Sound": "yes", "Start_Sound_File": tone, "Bounce_Sound": "yes",
                    "End_Sound": "yes", "Speed": "50"}
        for while_open in (False, True):
            with self.subTest(hangs="while the device is open" if while_open else "at the start"):
                try:
                    if while_open:
                        # The start cue opens the device; the bounce and end cues meet the hang.
                        self.run_saver(settings, env=pulse_env(self.pulse.address),
                                       while_saving=self.hang_with_the_device_open)
                    else:
                        self.pulse.hang()
                        self.run_saver(settings, env=pulse_env(self.pulse.address))
                finally:
                    self.pulse.resume()


class SoundWithoutServer(SoundServerRuns):
    def test_a_start_cue_still_playing_stops_when_the_window_closes(self):
        tone = self.home.file("long.wav")
        audio.write_tone(tone, LONG_TONE_SECONDS, TONE_HZ, TONE_AMPLITUDE, rate=LONG_TONE_RATE,
                         channels=1)
        capture = self.home.file("device.raw")
        self.run_saver({"Start_Sound": "yes", "Start_Sound_File": tone}, audio_file=capture)
        span = audio.audible_span(audio.read_device_capture(capture))
        self.assertIsNotNone(span, "the start cue was not played")

    def test_every_cue_on_and_no_session_bus_leaves_nothing_behind(self):
        self.run_saver({f"{cue}_Sound": "yes" for cue in CUES}, audio_file=self.home.file("a.raw"))


if __name__ == "__main__":
    unittest.main()
