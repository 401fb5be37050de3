"""With PipeWire and WirePlumber but no PulseAudio layer, and no driver named, every cue is
heard: SDL's first choice of driver starts and opens no device, and the next one it offers plays
them."""

import os
import tempfile
import unittest

import audio
import children
from pipewireserver import PipeWireServer
from soundruns import SoundServerRuns

# seconds, amplitude: told apart in the recording by their loudness.
TONES = {"Start": (0.6, 0.6), "Bounce": (0.2, 0.3), "End": (0.4, 0.15)}
TONE_HZ = 440
HEARD_MARGIN_SECONDS = 0.1


class PipeWireWithoutPulse(SoundServerRuns):
    def setUp(self):
        super().setUp()
        directory = tempfile.TemporaryDirectory(prefix="vantusav-pipewire-")
        self.addCleanup(directory.cleanup)
        self.pipewire = PipeWireServer(directory.name, self.home.runtime,
                                       os.path.join(self.config.artifacts, "pipewire.log"))
        self.addCleanup(self.pipewire.close)

    def test_start_bounce_and_end_cues_are_heard(self):
        settings = {"Speed": "50"}
        for cue, (seconds, amplitude) in TONES.items():
            tone = self.home.file(f"{cue.lower()}.wav")
            audio.write_tone(tone, seconds, TONE_HZ, amplitude, channels=1)
            settings[f"{cue}_Sound"] = "yes"
            settings[f"{cue}_Sound_File"] = tone
        capture = self.home.file("pipewire.wav")
        recorder = self.pipewire.record(capture)
        try:
            self.run_saver(settings, env={"SDL_AUDIODRIVER": None,
                                          "PULSE_CLIENTCONFIG": self.pipewire.pulse_client_config})
        finally:
            children.stop(recorder)
        rate, heard = audio.read_wave(capture)
        for cue, (seconds, amplitude) in TONES.items():
            with self.subTest(cue=cue):
                got = audio.seconds_at_level(heard, rate, amplitude)
                # A bounce cue is cut off by the next one; any of it is enough.
                least = HEARD_MARGIN_SECONDS if cue == "Bounce" else seconds - HEARD_MARGIN_SECONDS
                self.assertGreater(got, least, f"{got:.2f} s of the {seconds} s {cue} cue heard")


if __name__ == "__main__":
    unittest.main()
