"""What each mode starts. A saver drawing on X or in a Wayland session starts no more than it
needs: not Qt's platform for that display system (with its event thread and input methods), no
fonts, no session bus, no sound library until a cue plays. The dialog, which shows all of
these, has them once it is open."""

import os
import time
import unittest

import audio
from wayland import WaylandTest, shows_desktop
from xharness import WINDOW_SECONDS, E2ETest, settings_text, wait_until

# A few ticks after the window is there: anything started lazily at start-up has been started.
SETTLE_SECONDS = 1.0
CUE_SECONDS = 0.3
CUE_HZ = 440
CUE_AMPLITUDE = 0.5

SOUND_LIBRARY = "/libSDL2-2.0.so"
QT_X_PLATFORM = "/platforms/libqxcb.so"
QT_WAYLAND_PLATFORM = "/platforms/libqwayland"
INPUT_METHODS = "/platforminputcontexts/"
IMAGE_FORMATS = "/imageformats/"
FONT_FILES = "/fonts/"  # the font files themselves, and fontconfig's caches of them
# Qt's X platform reads its connection in a thread of this name; its bus connection lives in one
# of the other.
X_EVENT_THREAD = "QXcbEventQueue"
BUS_THREAD = "QDBusConnection"


def mapped_files(pid):
    files = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            fields = line.split(maxsplit=5)
            if len(fields) == 6 and fields[5].startswith("/"):
                files.add(fields[5].strip())
    return files


def each_thread(pid, name):
    """The text of /proc/PID/task/*/`name`, for each thread still there."""
    texts = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/{name}") as f:
                texts.append(f.read())
        except FileNotFoundError:
            pass  # a thread that ended in between
    return texts


def thread_names(pid):
    return [text.strip() for text in each_thread(pid, "comm")]


def children_of(pid):
    return [child for text in each_thread(pid, "children") for child in text.split()]


class Mapped:
    def loaded(self, program, fragment):
        return [path for path in mapped_files(program.pid) if fragment in path]


class StartWork(Mapped, E2ETest):
    def test_a_saver_without_cues_starts_no_window_system_fonts_bus_or_sound(self):
        self.home.write_settings(settings_text())
        program = self.start("/s")
        self.wait_for_window(program)
        time.sleep(SETTLE_SECONDS)
        for fragment in (SOUND_LIBRARY, QT_X_PLATFORM, INPUT_METHODS, IMAGE_FORMATS, FONT_FILES):
            with self.subTest(fragment):
                self.assertEqual(self.loaded(program, fragment), [])
        threads = thread_names(program.pid)
        self.assertNotIn(X_EVENT_THREAD, threads)
        self.assertNotIn(BUS_THREAD, threads)
        self.assertEqual(children_of(program.pid), [], "no process started for a session bus")
        self.assertTrue(program.running(), program.describe())

    def test_the_sound_library_is_loaded_when_a_cue_plays(self):
        tone = self.home.file("start.wav")
        audio.write_tone(tone, CUE_SECONDS, CUE_HZ, CUE_AMPLITUDE)
        self.home.write_settings(settings_text(Start_Sound="yes", Start_Sound_File=tone))
        capture = self.home.file("start.raw")
        program = self.start("/s", audio_file=capture)
        self.wait_for_window(program)  # shown once the start cue has played
        self.assertNotEqual(self.loaded(program, SOUND_LIBRARY), [])
        self.assertGreater(os.path.getsize(capture), 0, "the cue was played")

    def test_the_dialog_has_its_window_system_and_fonts(self):
        program = self.start("/c")
        self.wait_for_window(program)
        time.sleep(SETTLE_SECONDS)
        self.assertNotEqual(self.loaded(program, QT_X_PLATFORM), [])
        self.assertNotEqual(self.loaded(program, FONT_FILES), [], "the dialog's text has a font")
        self.assertIn(X_EVENT_THREAD, thread_names(program.pid))
        self.assertEqual(self.loaded(program, SOUND_LIBRARY), [], "nothing has been played")


class StartWorkOnWayland(Mapped, WaylandTest):
    def test_a_saver_without_cues_starts_no_window_system_fonts_or_sound(self):
        program = self.start_saver()
        wait_until(lambda: not shows_desktop(self.screenshot()), WINDOW_SECONDS,
                   "every output covered")
        time.sleep(SETTLE_SECONDS)
        for fragment in (SOUND_LIBRARY, QT_WAYLAND_PLATFORM, QT_X_PLATFORM, INPUT_METHODS,
                         IMAGE_FORMATS, FONT_FILES):
            with self.subTest(fragment):
                self.assertEqual(self.loaded(program, fragment), [])
        self.assertNotIn(BUS_THREAD, thread_names(program.pid))
        self.assertTrue(program.running(), program.describe())

    def test_the_dialog_has_its_window_system_and_fonts(self):
        program = self.start("/c")
        wait_until(lambda: any(v["pid"] == program.pid for v in self.session.views()),
                   WINDOW_SECONDS, "the dialog's window")
        time.sleep(SETTLE_SECONDS)
        self.assertNotEqual(self.loaded(program, QT_WAYLAND_PLATFORM), [])
        self.assertNotEqual(self.loaded(program, FONT_FILES), [], "the dialog's text has a font")


if __name__ == "__main__":
    unittest.main()
