"""Inside a saver host's window (XSCREENSAVER_WINDOW, as xscreensaver runs its savers): no window
of its own on the screen, the sprite turning and drifting within the host's area, input left to
the host, SIGTERM as the end. A small preview pane gets a smaller sprite."""

import signal
import subprocess
import time
import unittest

import xwindows
from saver import BARE_ROOT_COLOR, SaverTest, settle
from spritefinder import SpriteError
from xharness import WINDOW_SECONDS, wait_until

HOST_SECONDS = 10
SAMPLES = 15
SAMPLE_GAP_SECONDS = 0.2
# Ends on SIGTERM within this; a saver stuck in a loop never does.
RESPONSE_SECONDS = 2
# Where nothing is placed: the bare root must still show there.
CORNER_SIZE = 60
# The views' non-black cores differ this much in height (252 to 259 of 269 rows), plus a pixel
# of smoothing at either end.
CORE_HEIGHT_SPREAD = 7 / 259
SMOOTHING_PIXELS = 2
HOST_COLOR = (255, 255, 255)  # what the host window shows before the saver paints


def hex_color(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


class HostWindowChecks:
    """Shared by the runs with and without a window manager."""

    def start_host(self, width, height):
        host = self.start_client(self.config.helper("VANTUSAV_E2E_HOST_WINDOW"), str(width),
                                 str(height), stdout=subprocess.PIPE)
        host_id = int(host.stdout.readline().strip(), 16)
        host.stdout.close()
        wait_until(lambda: xwindows.parent_id(self.x, host_id) is not None and
                   self.host_geometry(host_id) is not None, HOST_SECONDS, "the host window")
        return host_id

    def host_geometry(self, host_id):
        info = self.x.run(["xwininfo", "-id", f"{host_id:#x}"], check=False)
        if info.returncode != 0 or "IsViewable" not in info.stdout:
            return None
        window = xwindows.Window(host_id, "", (), 0, 0, 0, 0)
        return xwindows.geometry(self.x, window)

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
            window = xwindows.Window(child, "", (), 0, 0, 0, 0)
            if xwindows.map_state(self.x, window) != xwindows.VIEWABLE:
                continue
            self.assertNotEqual(xwindows.prop_numbers(self.x, window, "_NET_WM_PID"),
                                (program.pid,), f"a top-level window {window.hex_id} of its own")
        corner = self.screenshot().crop(self.x.width - CORNER_SIZE, self.x.height - CORNER_SIZE,
                                        CORNER_SIZE, CORNER_SIZE)
        self.assertTrue(corner.is_uniform(hex_color(BARE_ROOT_COLOR)),
                        "the screen outside the host is covered")

    def smallest_core_height(self):
        return min(image.non_black_bounds()[3] for image in self.pictures.sprites.values())

    def assert_ends_on_sigterm(self, program):
        program.send_signal(signal.SIGTERM)
        self.assert_exits(program, 0, timeout=RESPONSE_SECONDS)

    def test_runs_inside_a_full_size_host(self):
        host_id = self.start_host(640, 480)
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

    def test_a_preview_pane_gets_a_smaller_sprite_that_moves(self):
        pane_width, pane_height = 300, 200
        host_id = self.start_host(pane_width, pane_height)
        program, _window = self.start_inside(host_id)
        self.assert_no_window_of_its_own(program)

        cores = [wait_until(lambda: self.core_once_painted(host_id), WINDOW_SECONDS,
                            "the sprite in the preview pane")]
        for _ in range(SAMPLES):
            time.sleep(SAMPLE_GAP_SECONDS)
            core = self.host_area(host_id).non_black_bounds()
            self.assertIsNotNone(core, "the sprite vanished from the preview pane")
            cores.append(core)
        heights = [h for _x, _y, _w, h in cores]
        self.assertLess(max(heights), self.smallest_core_height(), f"not smaller: cores {cores}")
        # A sprite cut by the pane's edge would lose height, or reach the top or bottom edge.
        self.assertLessEqual(max(heights) - min(heights),
                             max(heights) * CORE_HEIGHT_SPREAD + SMOOTHING_PIXELS,
                             f"the sprite was cut off at some time: cores {cores}")
        for x, y, w, h in cores:
            self.assertTrue(0 < y and y + h < pane_height, f"cut at the top or bottom: {cores}")
        self.assertGreater(len({(x, y) for x, y, _w, _h in cores}), 1, "the sprite does not move")
        self.assert_ends_on_sigterm(program)


class HostWindowWithoutWindowManager(HostWindowChecks, SaverTest):
    pass


class HostWindowUnderOpenbox(HostWindowChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
