"""The sound follows a real PulseAudio server through what happens to it over a night: the start
cue is heard whole before the window maps, though the server is slow to start a new stream and a
bounce comes at once; the device is closed while no cue plays; a server restarted under the
running saver, or started after it, plays the next cues."""

import os
import tempfile
import time
import unittest

import audio
import children
from soundruns import SoundServerRuns, pulse_env
from soundserver import PulseServer
from waiting import wait_until

START_TONE = (1.5, 0.6)  # seconds, amplitude
START_TONE_RATE = 22050
BOUNCE_TONE = (0.2, 0.3)
END_TONE = (0.3, 0.15)
TONE_HZ = 440
# What a recording may lose of a tone at either end (the blocks it is measured in).
HEARD_MARGIN_SECONDS = 0.1
# The window's map seen this much at most before the start cue's stream: the polls' own delay.
MAP_MARGIN_SECONDS = 0.05
MAP_POLL_SECONDS = 0.01
# The device's idle time before it closes, and then some on a loaded machine.
CLOSED_SECONDS = 8
# How long a closed device must stay closed to count as closed until the next cue.
STAYS_CLOSED_SECONDS = 1.5
# From a server's start to the next cue heard through it: the program waits longer after each
# failed open, up to a few seconds here, and a new stream on this server may take 2 s to start.
HEARD_AGAIN_SECONDS = 15
RESTARTS = 2


class PulseServerChanges(SoundServerRuns):
    def setUp(self):
        super().setUp()
        directory = tempfile.TemporaryDirectory(prefix="vantusav-pulse-")
        self.addCleanup(directory.cleanup)
        self.pulse = PulseServer(directory.name,
                                 os.path.join(self.config.artifacts, "pulseaudio-changes.log"),
                                 start=False)
        self.addCleanup(self.pulse.close)
        self.recorders = []
        self.addCleanup(self.stop_recorders)

    def stop_recorders(self):
        for recorder in self.recorders:
            children.stop(recorder)
        self.recorders = []

    def tone(self, name, seconds_and_amplitude, rate=audio.DEVICE_RATE):
        seconds, amplitude = seconds_and_amplitude
        path = self.home.file(name)
        audio.write_tone(path, seconds, TONE_HZ, amplitude, rate=rate, channels=1)
        return path

    def cue_settings(self, **cues):
        settings = {"Speed": "50"}
        for cue, tone in cues.items():
            settings[f"{cue}_Sound"] = "yes"
            settings[f"{cue}_Sound_File"] = tone
        return settings

    def record(self, name):
        path = self.home.file(name)
        self.recorders.append(self.pulse.record(path))
        self.before.add(self.recorders[-1].pid)  # the test's own, not left by the program
        return path

    def start_server(self):
        self.pulse.start()
        self.before.add(self.pulse.process.pid)

    def seconds_heard(self, capture, tone):
        return audio.seconds_at_level(audio.read_device_capture(capture), audio.DEVICE_RATE,
                                      tone[1])

    def wait_until_heard(self, capture, tone, what):
        wait_until(lambda: self.seconds_heard(capture, tone) > 0, HEARD_AGAIN_SECONDS,
                   f"{what} to be heard")

    def test_the_whole_start_cue_is_heard_before_the_window_maps_though_a_bounce_comes_next(self):
        self.pulse.start()
        capture = self.record("start.raw")
        settings = self.cue_settings(
            Start=self.tone("start.wav", START_TONE, rate=START_TONE_RATE),
            Bounce=self.tone("bounce.wav", BOUNCE_TONE), End=self.tone("end.wav", END_TONE))
        watch = self.pulse.watch_streams()
        self.addCleanup(watch.close)
        with self.started_saver(settings, env=pulse_env(self.pulse.address)) as program:
            def mapped():
                self.assertTrue(program.running(), program.describe())
                return self.windows_of(program)

            wait_until(mapped, START_TONE[0] + 10, "the saver's window", poll=MAP_POLL_SECONDS)
            mapped_at = time.monotonic()
            self.assertTrue(watch.new_streams, "the start cue never reached the server")
            held = mapped_at - watch.new_streams[0]
            self.assertGreater(held, START_TONE[0] - MAP_MARGIN_SECONDS,
                               f"the window mapped {held:.3f} s after the start cue's stream came")
            self.wait_until_heard(capture, BOUNCE_TONE, "a bounce cue")
        self.stop_recorders()
        heard = self.seconds_heard(capture, START_TONE)
        self.assertGreater(heard, START_TONE[0] - HEARD_MARGIN_SECONDS,
                           f"{heard:.2f} s of the {START_TONE[0]} s start cue were heard")

    def test_after_a_cue_the_device_is_closed_until_the_next(self):
        self.pulse.start()
        settings = self.cue_settings(Start=self.tone("start.wav", BOUNCE_TONE),
                                     End=self.tone("end.wav", END_TONE))
        capture = self.record("end.raw")

        def closed(program):
            wait_until(lambda: self.pulse.streams() == 0, CLOSED_SECONDS,
                       "the device to close after the start cue")
            deadline = time.monotonic() + STAYS_CLOSED_SECONDS
            while time.monotonic() < deadline:
                self.assertEqual(self.pulse.streams(), 0, "the device opened with no cue")
                time.sleep(0.1)

        self.run_saver(settings, env=pulse_env(self.pulse.address), while_saving=closed)
        self.stop_recorders()
        self.assertGreater(self.seconds_heard(capture, END_TONE),
                           END_TONE[0] - HEARD_MARGIN_SECONDS, "the end cue was not heard")

    def test_a_server_restarted_under_the_saver_plays_the_next_cues(self):
        self.pulse.start()
        settings = self.cue_settings(Bounce=self.tone("bounce.wav", BOUNCE_TONE),
                                     End=self.tone("end.wav", END_TONE))

        def restarted(program):
            self.wait_until_heard(self.record("before.raw"), BOUNCE_TONE, "a bounce cue")
            for restart in range(1, RESTARTS + 1):
                self.stop_recorders()
                self.pulse.stop()
                self.start_server()
                self.capture = self.record(f"restart{restart}.raw")
                self.wait_until_heard(self.capture, BOUNCE_TONE,
                                      f"a bounce cue after restart {restart}")

        self.run_saver(settings, env=pulse_env(self.pulse.address), while_saving=restarted)
        self.stop_recorders()
        self.assertGreater(self.seconds_heard(self.capture, END_TONE),
                           END_TONE[0] - HEARD_MARGIN_SECONDS, "the end cue was not heard")

    def test_a_server_started_after_the_saver_plays_the_next_cues(self):
        settings = self.cue_settings(Start=self.tone("start.wav", BOUNCE_TONE),
                                     Bounce=self.tone("bounce.wav", BOUNCE_TONE))

        def started(program):
            self.start_server()
            self.wait_until_heard(self.record("late.raw"), BOUNCE_TONE, "a bounce cue")

        self.run_saver(settings, env=pulse_env(self.pulse.address), while_saving=started)


if __name__ == "__main__":
    unittest.main()
