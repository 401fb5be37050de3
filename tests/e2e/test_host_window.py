"""Inside a saver host's window (XSCREENSAVER_WINDOW, as xscreensaver runs its savers): no window
of its own on the screen, the sprite turning and drifting within the host's area, input left to
the host, SIGTERM as the end. A small preview pane gets a smaller sprite."""

import os
import signal
import subprocess
import time
import unittest
from dataclasses import dataclass

import audio
import children
import xwindows
from saver import BARE_ROOT_RGB, SaverTest, settle
from spritefinder import SpriteError
from xharness import WINDOW_SECONDS, settings_text, wait_until

FULL_HOST = (640, 480)  # room for the sprite at full size
PANE = (300, 200)  # a preview pane, too small for it
FAST_SPEED = 50
HOST_SECONDS = 10
BACK_INSIDE_SECONDS = 10
HOST_GONE_SECONDS = 5
NO_SUCH_WINDOW = 0x7FFFFF
SAMPLES = 15
SAMPLE_GAP_SECONDS = 0.2
# Ends on SIGTERM within this; a saver stuck in a loop never does.
RESPONSE_SECONDS = 2
# A host that waits for its saver to end before it gives the desktop back (mate-screensaver)
# has it back this soon after its signal, whatever cue plays.
HOST_END_SECONDS = 0.5
# Longer than the most an end cue may play on after the window has gone.
LONG_CUE_SECONDS = 12
CUE_RATE = 22050
SOUND_SECONDS = 20  # until a bounce at the fastest speed plays its cue
# Where nothing is placed: the bare root must still show there.
CORNER_SIZE = 60
# The views' non-black cores differ this much in height (252 to 259 of 269 rows), plus a pixel
# of smoothing at either end.
CORE_HEIGHT_SPREAD = 7 / 259
SMOOTHING_PIXELS = 2
HOST_COLOR = (255, 255, 255)  # what the host window shows before the saver paints


@dataclass(frozen=True)
class Host:
    process: subprocess.Popen
    window_id: int


class HostWindowChecks:
    """Shared by the runs with and without a window manager."""

    def start_host_process(self, width, height):
        process = self.start_client(self.config.helper("VANTUSAV_E2E_HOST_WINDOW"), str(width),
                                    str(height), stdout=subprocess.PIPE)
        window_id = int(process.stdout.readline().strip(), 16)
        process.stdout.close()
        wait_until(lambda: self.host_geometry(window_id) is not None, HOST_SECONDS,
                   "the host window")
        return Host(process, window_id)

    def start_host(self, width, height):
        return self.start_host_process(width, height).window_id

    def host_geometry(self, host_id):
        # Read afresh each time: a window manager frames and moves the host after it maps.
        return xwindows.viewable_geometry(self.x, xwindows.by_id(host_id))

    def start_inside(self, host_id):
        program = self.start("/s", env={"XSCREENSAVER_WINDOW": f"{host_id:#x}"})
        window = self.wait_for_window(program)
        self.assertEqual(xwindows.parent_id(self.x, window.id), host_id,
                         "the saver's window is not inside the host's")
        return program, window

    def host_area(self, host_id):
        x, y, w, h = self.host_geometry(host_id)
        return self.screenshot().crop(x, y, w, h)

    def sprite_once_painted(self, host_id):
        # Until the saver has painted, the host's own white shows.
        try:
            return self.finder.find(self.host_area(host_id))
        except SpriteError:
            return None

    def core_once_painted(self, host_id):
        area = self.host_area(host_id)
        return None if area.is_uniform(HOST_COLOR) else area.non_black_bounds()

    def assert_no_window_of_its_own(self, program):
        for child in xwindows.root_children(self.x):
            window = xwindows.by_id(child)
            if xwindows.map_state(self.x, window) != xwindows.VIEWABLE:
                continue
            self.assertNotEqual(xwindows.prop_numbers(self.x, window, "_NET_WM_PID"),
                                (program.pid,), f"a top-level window {window.hex_id} of its own")
        corner = self.screenshot().crop(self.x.width - CORNER_SIZE, self.x.height - CORNER_SIZE,
                                        CORNER_SIZE, CORNER_SIZE)
        self.assertTrue(corner.is_uniform(BARE_ROOT_RGB),
                        "the screen outside the host is covered")

    def smallest_core_height(self):
        return min(image.non_black_bounds()[3] for image in self.pictures.sprites.values())

    def assert_ends_on_sigterm(self, program):
        program.send_signal(signal.SIGTERM)
        self.assert_exits(program, 0, timeout=RESPONSE_SECONDS)

    def test_runs_inside_a_full_size_host(self):
        host_id = self.start_host(*FULL_HOST)
        program, window = self.start_inside(host_id)
        self.assert_no_window_of_its_own(program)

        first = wait_until(lambda: self.sprite_once_painted(host_id), WINDOW_SECONDS,
                           "the sprite in the host's window")
        sightings = [first]
        for _ in range(SAMPLES):
            time.sleep(SAMPLE_GAP_SECONDS)
            area = self.host_area(host_id)
            try:
                sprite = self.finder.find(area)
            except SpriteError:
                self.save_screenshot("host", area)
                raise
            self.assertIsNotNone(sprite, "the sprite vanished from the host's window")
            sightings.append(sprite)
        self.assertGreater(len({s.view for s in sightings}), 1, "the sprite does not turn")
        self.assertGreater(len({(s.x, s.y) for s in sightings}), 1, "the sprite does not move")

        x, y, w, h = self.host_geometry(host_id)
        for px, py in ((x + w // 2, y + h // 2), (x + 10, y + 10), (x + w - 10, y + h - 10)):
            xwindows.move_pointer(self.x, px, py)
        xwindows.keys(self.x, "a", "Escape", "Return")
        settle()
        self.assertTrue(program.running(), "input over the host ended the saver")
        self.assertEqual(xwindows.map_state(self.x, window), xwindows.VIEWABLE)
        self.assert_no_window_of_its_own(program)
        self.assert_ends_on_sigterm(program)

    def small_and_inside(self, core, pane_height):
        _x, y, _w, h = core
        return h < self.smallest_core_height() and 0 < y and y + h < pane_height

    def assert_small_sprite_moves_inside(self, host_id, first_core):
        """Samples the pane: a sprite smaller than the pictures, never cut, moving."""
        _x, _y, _w, pane_height = self.host_geometry(host_id)
        cores = [first_core]
        for _ in range(SAMPLES):
            time.sleep(SAMPLE_GAP_SECONDS)
            core = self.host_area(host_id).non_black_bounds()
            self.assertIsNotNone(core, "the sprite vanished from the pane")
            cores.append(core)
        heights = [h for _x, _y, _w, h in cores]
        # A sprite cut by the pane's edge would lose height, or reach the top or bottom edge.
        self.assertLessEqual(max(heights) - min(heights),
                             max(heights) * CORE_HEIGHT_SPREAD + SMOOTHING_PIXELS,
                             f"the sprite was cut off at some time: cores {cores}")
        for core in cores:
            self.assertTrue(self.small_and_inside(core, pane_height),
                            f"not smaller than the pictures, or cut at the top or bottom: {core}; "
                            f"all: {cores}")
        self.assertGreater(len({(x, y) for x, y, _w, _h in cores}), 1, "the sprite does not move")

    def test_a_preview_pane_gets_a_smaller_sprite_that_moves(self):
        host_id = self.start_host(*PANE)
        program, _window = self.start_inside(host_id)
        self.assert_no_window_of_its_own(program)
        first = wait_until(lambda: self.core_once_painted(host_id), WINDOW_SECONDS,
                           "the sprite in the preview pane")
        self.assert_small_sprite_moves_inside(host_id, first)
        self.assert_ends_on_sigterm(program)

    # A host that shrinks afterwards (a settings dialog's preview pane made smaller) still
    # shows the whole sprite, smaller and inside.
    def test_a_host_that_shrinks_gets_a_smaller_sprite_inside_it(self):
        host_id = self.start_host(*FULL_HOST)
        # Fast, so that a sprite left outside the smaller pane gets back soon.
        self.home.write_settings(settings_text(Speed=str(FAST_SPEED)))
        program, _window = self.start_inside(host_id)
        wait_until(lambda: self.sprite_once_painted(host_id), WINDOW_SECONDS,
                   "the sprite in the host's window")

        self.x.run(["xdotool", "windowsize", f"{host_id:#x}", *map(str, PANE)])
        wait_until(lambda: (self.host_geometry(host_id) or (0,) * 4)[2:] == PANE, HOST_SECONDS,
                   "the host to shrink")
        pane_height = PANE[1]
        last = {}

        def back_inside():
            last["core"] = self.host_area(host_id).non_black_bounds()
            return last["core"] if last["core"] and self.small_and_inside(
                last["core"], pane_height) else None

        try:
            first = wait_until(back_inside, BACK_INSIDE_SECONDS, "a small sprite inside the pane")
        except AssertionError:
            self.save_screenshot("shrunk-host")
            raise AssertionError(f"after the host shrank to {PANE}, the sprite shows as "
                                 f"{last['core']} (non-black x, y, width, height)") from None
        self.assert_small_sprite_moves_inside(host_id, first)
        self.assert_ends_on_sigterm(program)

    # When the host's window is destroyed without a signal (the host crashed or closed its
    # preview), the saver ends, so that nothing of it is left running.
    def test_ends_when_the_host_window_goes(self):
        host = self.start_host_process(*FULL_HOST)
        program, _window = self.start_inside(host.window_id)
        wait_until(lambda: self.sprite_once_painted(host.window_id), WINDOW_SECONDS,
                   "the sprite in the host's window")
        children.stop(host.process)
        self.assert_exits(program, 0, timeout=HOST_GONE_SECONDS)

    def test_sigterm_ends_it_at_once_whatever_cue_plays(self):
        tone = self.home.file("long.wav")
        audio.write_tone(tone, LONG_CUE_SECONDS, 440, 0.2, rate=CUE_RATE, channels=1)
        cues = {"start": {"Start_Sound": "yes", "Start_Sound_File": tone},
                "bounce": {"Speed": str(FAST_SPEED), "Bounce_Sound": "yes",
                           "Bounce_Sound_File": tone}}
        for cue, settings in cues.items():
            with self.subTest(cue=cue):
                self.home.write_settings(settings_text(End_Sound="yes", End_Sound_File=tone,
                                                       **settings))
                host = self.start_host(*FULL_HOST)
                capture = self.home.file(f"{cue}.raw")
                program = self.start("/s", audio_file=capture,
                                     env={"XSCREENSAVER_WINDOW": f"{host:#x}"})
                # The device opens with the cue and is written from then on.
                wait_until(lambda: os.path.exists(capture) and os.path.getsize(capture) > 0,
                           SOUND_SECONDS, f"the {cue} cue to play")
                signalled = time.monotonic()
                program.send_signal(signal.SIGTERM)
                self.assert_exits(program, 0, timeout=RESPONSE_SECONDS)
                ended = time.monotonic() - signalled
                self.assertLessEqual(ended, HOST_END_SECONDS,
                                     f"ended {ended:.2f} s after SIGTERM with the {cue} cue")

    # A host runs one saver per monitor, each in a window of its own, and a settings dialog's
    # Preview starts a full-screen saver while its pane's saver runs: none of them may end the
    # others at once, as a second instance would.
    def test_savers_in_two_host_windows_and_one_full_screen_all_run(self):
        hosts = [self.start_host(*PANE), self.start_host(*PANE)]
        programs = [self.start_inside(host_id)[0] for host_id in hosts]
        for host_id in hosts:
            wait_until(lambda: self.core_once_painted(host_id), WINDOW_SECONDS,
                       f"the sprite in host window {host_id:#x}")
        with self.started("/s") as full_screen:
            self.wait_for_saver(full_screen)
            settle()
            for program in programs:
                self.assertTrue(program.running(), program.describe())
            # The full-screen saver still keeps the lock against another of its kind.
            with self.started("/s") as second:
                self.assert_exits(second, 0, timeout=HOST_SECONDS)
            self.assertTrue(full_screen.running(), full_screen.describe())
        for program in programs:
            self.assert_ends_on_sigterm(program)

    def test_a_host_id_naming_no_window_gives_a_saver_of_its_own(self):
        for value in (f"{NO_SUCH_WINDOW:#x}", "not a window id"):
            with self.subTest(XSCREENSAVER_WINDOW=value):
                with self.started("/s", env={"XSCREENSAVER_WINDOW": value}) as program:
                    window = self.wait_for_saver(program)
                    self.assertTrue(xwindows.override_redirect(self.x, window))
                    self.wait_for_sprite()


class HostWindowWithoutWindowManager(HostWindowChecks, SaverTest):
    pass


class HostWindowUnderOpenbox(HostWindowChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
