"""The rest of a Wayland session: the settings dialog opens and saves there as under X; the
README's swayidle line starts the saver after idle time; a second start while the saver runs
ends at once; the end cue plays whole once the saver has gone; and a compositor that goes away
while the saver runs ends the program instead of leaving it hanging."""

import os
import re
import signal
import subprocess
import unittest

import audio
import xwindows
from inifile import section_values
from wayland import WaylandTest, shows_desktop
from xharness import (BUTTON_CLOSE, DEFAULT_SETTINGS, DIALOG_CLIENT_SIZE, EXIT_SECONDS,
                      LOGO_POSITION, SETTINGS_SECTION, WINDOW_SECONDS, wait_until)

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
# The command as the README gives it, up to its "&" (a comment may follow).
SWAYIDLE_LINE = re.compile(r"^(swayidle -w timeout (\d+) 'vantusav /s') &(\s+#.*)?$", re.M)
IDLE_TIMEOUT = 2  # seconds: the README's line with a timeout a test can wait for
IDLE_START_SECONDS = 15
SAVE_SECONDS = 15
GONE_SECONDS = 10
SECOND_START_SECONDS = 10
CUE_HZ = 440
CUE_AMPLITUDE = 0.5
START_TONE_SECONDS = 0.3
# Long enough that the saver is seen gone while its end cue still plays.
END_TONE_SECONDS = 3.0


class WaylandDialog(WaylandTest):
    def dialog_rect(self, program):
        def found():
            rects = [v["rect"] for v in self.session.views() if v["pid"] == program.pid]
            return rects[0] if rects and tuple(rects[0][2:]) == DIALOG_CLIENT_SIZE else None

        return wait_until(found, WINDOW_SECONDS, "the dialog's window at its size")

    def test_the_dialog_shows_its_pictures_and_saves(self):
        program = self.start("/c")
        x, y, w, h = self.dialog_rect(program)
        left, top, _w, _h = self.session.area()
        logo = self.pictures.logo
        lx, ly = LOGO_POSITION

        def logo_shown():
            shot = self.screenshot()
            return shot.crop(x - left + lx, y - top + ly, logo.width, logo.height) == logo

        wait_until(logo_shown, WINDOW_SECONDS, "the dialog's logo drawn at its place")

        bx, by, bw, bh = BUTTON_CLOSE
        xwindows.click(self.x, x + bx + bw // 2, y + by + bh // 2)
        self.assert_exits(program, 0, timeout=SAVE_SECONDS)
        self.assertEqual(section_values(self.home.read_settings(), SETTINGS_SECTION),
                         DEFAULT_SETTINGS)


class WaylandIdleStart(WaylandTest):
    def test_the_readme_swayidle_line_starts_the_saver_after_idle_time(self):
        with open(README) as f:
            found = SWAYIDLE_LINE.search(f.read())
        self.assertIsNotNone(found, "no swayidle line of the expected form in the README")
        # As written, but with a timeout a test can wait for, and the program on the PATH.
        command = found.group(1).replace(f"timeout {found.group(2)}", f"timeout {IDLE_TIMEOUT}")
        bin_dir = os.path.dirname(self.executable)
        self.home.write_settings("")
        self.session.give(self.home.path)
        env = dict(self.session.env, PATH=f"{bin_dir}:{self.session.env['PATH']}",
                   HOME=self.home.path, XDG_CONFIG_HOME=self.home.config, SDL_AUDIODRIVER="dummy",
                   **self.session.sanitizer_env())
        idle = self.session.spawn(["sh", "-c", command + " & wait"], env=env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(self.stop_group, idle)

        self.assertTrue(shows_desktop(self.screenshot()), "the saver came at once")
        self.wait_for_sprite(timeout=IDLE_START_SECONDS)
        xwindows.keys(self.x, "a")
        wait_until(lambda: shows_desktop(self.screenshot()), GONE_SECONDS,
                   "the saver to end on a key")
        # Idle again: swayidle starts it again.
        self.wait_for_sprite(timeout=IDLE_START_SECONDS)
        xwindows.keys(self.x, "a")
        wait_until(lambda: shows_desktop(self.screenshot()), GONE_SECONDS,
                   "the saver to end on a key")

    @staticmethod
    def stop_group(process):
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        process.wait()


class WaylandSaverRun(WaylandTest):
    def tone(self, name, seconds):
        path = self.home.file(name)
        audio.write_tone(path, seconds, CUE_HZ, CUE_AMPLITUDE)
        return path

    def test_a_second_start_while_the_saver_runs_ends_at_once_without_its_start_cue(self):
        tone = self.tone("start.wav", START_TONE_SECONDS)
        first = self.start_saver({"Start_Sound": "yes", "Start_Sound_File": tone})
        self.wait_for_sprite()
        capture = self.home.file("second.raw")
        second = self.start("/s", audio_file=capture)
        self.assert_exits(second, 0, timeout=SECOND_START_SECONDS)
        self.assertFalse(os.path.exists(capture), "the second start opened the sound device")
        self.assertNotIn(second.pid, [v["pid"] for v in self.session.views()])
        self.assert_still_saving(first)

    def test_the_end_cue_plays_whole_after_the_saver_has_gone(self):
        tone = self.tone("end.wav", END_TONE_SECONDS)
        capture = self.home.file("end.raw")
        program = self.start_saver({"End_Sound": "yes", "End_Sound_File": tone},
                                   audio_file=capture)
        self.wait_for_sprite()
        xwindows.keys(self.x, "a")
        wait_until(lambda: shows_desktop(self.screenshot()), GONE_SECONDS,
                   "the desktop to show again")
        self.assertTrue(program.running(), "the saver went only as the program ended")
        self.assert_exits(program, 0, timeout=END_TONE_SECONDS + EXIT_SECONDS)
        self.assert_heard(capture, tone)


class WaylandCompositorGone(WaylandTest):
    def test_the_saver_ends_when_the_compositor_goes_away(self):
        program = self.start_saver()
        self.wait_for_sprite()
        self.session.stop_compositor()
        try:
            code = program.wait(GONE_SECONDS)
        except subprocess.TimeoutExpired:
            self.fail(f"still running {GONE_SECONDS} s after the compositor went: "
                      f"{program.describe()}")
        # Qt's own connection to the compositor may notice first and end the program with 1.
        self.assertIn(code, (0, 1), program.describe())


if __name__ == "__main__":
    unittest.main()
