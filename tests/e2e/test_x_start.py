"""The start of a saver on X: the whole screen is black and without a pointer before Qt is loaded
(a window the start puts up, which then goes on as the saver's own); input while only that shows
ends the start with 0 before Qt is loaded, and reaches no window under it; and from the first
black on, the screen shows nothing but black and then the sprite.

The start is held where it has found its part on Qt and not yet loaded it (hold-part.c,
preloaded) for as long as a file of the test's exists."""

import os
import re
import shutil
import time
import unittest

import audio
import xwindows
from program import CORE, Program
from saver import BARE_ROOT_RGB, SaverTest, settle
from waiting import wait_until
from xharness import EXIT_SECONDS, WINDOW_SECONDS

QT_LOADED = re.compile(r"file=\S*libQt6Core\.so")
QT_MAPPED = "libQt6Core.so"
PART = "vantusav-qt.so"
# Input the curtain ends on: a key, a click, a second mouse report at another place.
ENDING_INPUT = {
    "key": lambda x: xwindows.keys(x, "a"),
    "click": lambda x: x.run(["xdotool", "click", "1"]),
    "two movements": lambda x: (xwindows.move_pointer(x, 100, 100),
                                xwindows.move_pointer(x, 101, 100)),
}
# What the window under the saver would have heard of that input.
HEARD = re.compile(r"^(KeyPress|ButtonPress|MotionNotify) event", re.M)
LISTENER_SECONDS = 5
SOUND_LIBRARY = "/libSDL2-2.0.so"
CUE_SECONDS = 1.5
CUE_HZ = 440
CUE_AMPLITUDE = 0.5
HANDOVER_SECONDS = 10


def mapped(pid, fragment):
    with open(f"/proc/{pid}/maps") as f:
        return [line for line in f if fragment in line]


class XStartChecks:
    """Shared by the runs with and without a window manager."""

    def held_start(self):
        """A saver start held before it loads its part on Qt, its curtain up: the run, the
        curtain's window, and the file whose removal lets the start go on."""
        hold = self.home.file("hold")
        open(hold, "w").close()
        self.addCleanup(lambda: os.path.exists(hold) and os.remove(hold))
        env = {"LD_PRELOAD": self.config.helper("VANTUSAV_E2E_HOLD_PART"),
               "VANTUSAV_E2E_HOLD": hold, "LD_DEBUG": "files"}
        if "ASAN_OPTIONS" in os.environ:  # the preloaded library comes before the sanitizer's
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":verify_asan_link_order=0"
        program = self.start_saver(env=env)
        return program, self.wait_for_saver(program), hold

    def assert_qt_never_loaded(self, program):
        self.assertIsNone(QT_LOADED.search(program.output()[1]), "Qt was loaded")

    def listener(self):
        """A window of another program over the whole screen that logs the input it gets, once
        it gets input; its output so far is read with read_heard()."""
        log = self.home.file("heard")
        out = open(log, "w")
        self.addCleanup(out.close)
        self.start_client("stdbuf", "-oL", "xev", "-geometry", f"{self.x.width}x{self.x.height}+0+0",
                          "-event", "keyboard", "-event", "button", "-event", "mouse",
                          stdout=out)
        xwindows.move_pointer(self.x, self.x.width // 2, self.x.height // 2)
        wait_until(lambda: (xwindows.keys(self.x, "b"), self.heard(log))[1], LISTENER_SECONDS,
                   "the window under the saver to hear a key")
        return log

    def heard(self, log):
        with open(log) as f:
            return HEARD.findall(f.read())

    def test_a_start_cue_holds_the_black_back_as_it_holds_the_window(self):
        tone = self.home.file("start.wav")
        audio.write_tone(tone, CUE_SECONDS, CUE_HZ, CUE_AMPLITUDE)
        program = self.start_saver({"Start_Sound": "yes", "Start_Sound_File": tone},
                                   audio_file=self.home.file("start.raw"))
        wait_until(lambda: mapped(program.pid, SOUND_LIBRARY), WINDOW_SECONDS, "the start cue")
        self.assertEqual(self.windows_of(program), [], "a window while the start cue plays")
        self.wait_for_saver(program)

    def test_black_without_a_pointer_before_qt_then_the_same_window_shows_the_sprite(self):
        xwindows.move_pointer(self.x, self.x.width // 2, self.x.height // 2)
        program, curtain, hold = self.held_start()
        settle()
        self.assertTrue(self.screenshot().is_uniform((0, 0, 0)), "the curtain is not all black")
        self.assertEqual(self.cursor(), "invisible")
        self.assertEqual(mapped(program.pid, QT_MAPPED), [], "Qt was loaded under the curtain")
        self.assertTrue(xwindows.override_redirect(self.x, curtain))
        self.assertEqual(curtain.id, xwindows.root_children(self.x)[0], "not on top")
        os.remove(hold)
        self.wait_for_sprite()
        self.assertEqual([curtain.id], [w.id for w in self.windows_of(program)],
                         "the saver's window is not the curtain")

    def test_input_on_the_curtain_ends_the_start_before_qt_and_reaches_no_window(self):
        log = self.listener()
        for name, send in ENDING_INPUT.items():
            with self.subTest(name):
                before = len(self.heard(log))
                program, curtain, hold = self.held_start()
                send(self.x)
                settle()
                os.remove(hold)
                self.assert_ends(program, curtain)
                self.assert_qt_never_loaded(program)
                self.assertEqual(before, len(self.heard(log)), "the window under it heard it")

    def test_a_plain_tab_or_one_movement_on_the_curtain_does_not_end_it(self):
        program, curtain, hold = self.held_start()
        xwindows.keys(self.x, "Tab")
        xwindows.move_pointer(self.x, 200, 200)
        settle()
        os.remove(hold)
        sprite = self.wait_for_sprite()
        self.assert_still_saving(program, curtain)
        # That movement was the first report: the next one ends the saver (on the background:
        # over the sprite it would not).
        xwindows.move_pointer(self.x, *self.background_point(sprite))
        self.assert_ends(program, curtain)

    def test_from_the_first_black_on_nothing_but_black_and_the_sprite_shows(self):
        program = self.start_saver()
        black_seen = False
        deadline = time.monotonic() + HANDOVER_SECONDS
        while time.monotonic() < deadline:
            shot = self.screenshot()
            if not black_seen and shot.pixel(0, 0) != (0, 0, 0):
                continue  # the desktop, before the curtain
            black_seen = True
            if self.sighting(shot) is not None:  # SpriteError on anything else
                break
        else:
            self.fail(f"no sprite within {HANDOVER_SECONDS} s: {program.describe()}")
        self.assertTrue(program.running(), program.describe())

    def test_without_its_part_on_qt_it_says_so_and_the_desktop_shows_again(self):
        alone = self.home.file("alone")
        os.makedirs(alone)
        executable = os.path.join(alone, "vantusav")
        shutil.copy2(self.config.executable, executable)
        # What the start itself needs comes along; only the part is missing.
        shutil.copy2(os.path.join(os.path.dirname(self.config.executable), CORE), alone)
        self.assertFalse(os.path.exists(os.path.join(alone, PART)))
        self.home.write_settings("")
        program = Program(executable, ["/s"], self.home, self.x.display)
        self.addCleanup(self._finish, program)
        self.assert_exits(program, 1, EXIT_SECONDS)
        errors = program.output()[1].strip().splitlines()
        self.assertEqual(1, len(errors), errors)
        self.assertIn(PART, errors[0])
        self.assertTrue(self.screenshot().is_uniform(BARE_ROOT_RGB), "the screen was left covered")

    def cursor(self):
        out = self.x.run([self.config.helper("VANTUSAV_E2E_CURSOR_IMAGE")]).split()
        self.assertEqual(len(out), 2, f"cursor-image printed {out}")
        return out[1]


class XStartWithoutWindowManager(XStartChecks, SaverTest):
    pass


class XStartUnderOpenbox(XStartChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
