"""What the sound server tests share: a saver on a screen a little larger than the sprite, run
until a key ends it, with its time limits checked and nothing it started left running; the
tones they play as cues."""

import os
import time

import children
import xwindows
from pictures import SPRITE_HEIGHT, SPRITE_WIDTH
from saver import SaverTest
from xharness import settings_text, wait_until

# A screen a little larger than the sprite: it meets an edge, and plays the bounce cue, within
# the first few ticks.
EDGE_MARGIN = 8
SMALL_SCREEN = (SPRITE_WIDTH + EDGE_MARGIN, SPRITE_HEIGHT + EDGE_MARGIN)
# Limits on a loaded machine; the program's own are 6 s (start to window), 0.5 s (key to the
# window gone) and 3 s (key to the exit). A hung server held each for about a minute.
SHOW_SECONDS = 10
GONE_SECONDS = 3
ENDED_SECONDS = 5
# How long the saver runs before the key: long enough for some bounces.
RUN_SECONDS = 2
CUES = ("Start", "Bounce", "End")
SHORT_TONE_SECONDS = 0.3
LONG_TONE_SECONDS = 30
LONG_TONE_RATE = 22050
TONE_HZ = 440
TONE_AMPLITUDE = 0.5
HEARD_MARGIN_SECONDS = 0.1


def pulse_env(address):
    return {"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": address}


class SoundServerRuns(SaverTest):
    SCREEN = SMALL_SCREEN

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # A daemon the program starts and leaves comes to this process, where it can be seen.
        children.adopt_orphans()

    def setUp(self):
        super().setUp()
        self.before = set(children.current_children())
        # Whatever a run left is ended, failed or not, so that it cannot serve the next run (a
        # session bus left on the display would).
        self.addCleanup(lambda: children.end_adopted(self.left_running()))

    def left_running(self):
        return {pid: command for pid, command in children.current_children().items()
                if pid not in self.before}

    def run_saver(self, settings, env=None, audio_file=None, while_saving=None):
        """Starts the saver, lets it run and ends it with a key, checking the time limits and
        that nothing it started is left running."""
        self.before |= set(children.current_children())  # what the test itself runs
        started = time.monotonic()
        with self.started_saver(settings, env=env, audio_file=audio_file) as program:
            self.wait_for_saver(program)
            self.assertLess(time.monotonic() - started, SHOW_SECONDS,
                            "the window was held back by the sound")
            time.sleep(RUN_SECONDS)
            if while_saving:
                while_saving(program)
            self.assertTrue(program.running(), program.describe())
            xwindows.keys(self.x, "Escape")
            pressed = time.monotonic()
            wait_until(lambda: not self.windows_of(program), GONE_SECONDS,
                       "the window to go after the key")
            self.assert_exits(program, 0,
                              timeout=max(0.0, pressed + ENDED_SECONDS - time.monotonic()))
        left = self.left_running()
        children.end_adopted(left)
        self.assertEqual(left, {}, "processes left running after the program ended")
        self.assertFalse(os.path.exists(os.path.join(self.home.path, ".dbus")),
                         "a session bus was started for the program")
        return program

    def started_saver(self, settings, **kwargs):
        self.home.write_settings(settings_text(**settings))
        return self.started("/s", **kwargs)
