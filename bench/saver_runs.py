"""The saver as a user meets it: `vantusav /s` from its start to its first frames, then the key
press or mouse movement that ends it, or half a minute of drifting with its CPU and memory."""

import time

import children
import procstat
from program import Program
from watch import WatchTimeout, first_times
from xharness import settings_text

SPEED = 50
START_SECONDS = 15
FRAME_SECONDS = 10
EXIT_SECONDS = 15
# Keys and pointer wait until the first sprite frame has been seen and a little more: the
# keyboard grab is retried every 100 ms until the window is viewable.
SETTLE_SECONDS = 0.5
# The first mouse-move report only records the position; a move closes the saver only if it
# was reported after it. Wait this long for the first move to close it before making a second.
FIRST_MOVE_SECONDS = 0.3
# Start-up work (fonts, pictures, the first paint) left out of the drifting figures.
CPU_SETTLE_SECONDS = 2.0
POINTER_REST_INSET = 100  # from the bottom-right corner: far from where the sprite starts

# Where the first sprite frame is looked for. The sprite (135 by 269) starts within 0..303 by
# 0..26 (drawn from the dialog's size before the window is first shown) and the first tick
# moves it by at most 33 each way; rows 160 and 200 then cross the middle of the front view,
# which is coloured across its width there.
SPRITE_PROBE_ROWS = (160, 200)
SPRITE_PROBE_WIDTH = 512


class ProgramError(RuntimeError):
    pass


class SaverRun:
    """One start of `vantusav /s` with Speed=50 in its own settings, timed from the spawn."""

    def __init__(self, x, probe, executable, home, spawn=children.spawn):
        self.probe = probe
        width, height = probe.screen_size
        self.rest = (width - POINTER_REST_INSET, height - POINTER_REST_INSET)
        probe.move_pointer(*self.rest)
        home.write_settings(settings_text(Speed=SPEED))
        self.window = None
        self.started = time.perf_counter()
        self.program = Program(executable, ["/s"], home, x.display, spawn=spawn)

    @property
    def pid(self):
        return self.program.pid

    def stop(self):
        self.program.stop()

    # ---- Start

    def wait_for_frames(self):
        """{"black": s, "sprite": s}: spawn to the first black full-screen frame, then to the
        first frame with the sprite on it."""
        times = {"black": self.wait_for_black()}
        times.update(first_times({"sprite": self._sprite_frame}, self.started, FRAME_SECONDS))
        return times

    def wait_for_black(self):
        """Seconds from the spawn to the first black full-screen frame."""
        return first_times({"black": self._black_frame}, self.started, START_SECONDS)["black"]

    def _black_frame(self):
        # A mapped full-screen override-redirect window of ours, and black pixels where the
        # grey desktop was: along the bottom row and the right column, the last to be drawn.
        self._check_running()
        if self.window is None:
            self.window = self._full_screen_window()
            if self.window is None:
                return False
        width, height = self.probe.screen_size
        return self.probe.is_black(0, height - 1, width, 1) and \
            self.probe.is_black(width - 1, 0, 1, height)

    def _full_screen_window(self):
        width, height = self.probe.screen_size
        for wid in self.probe.top_windows_of(self.pid):
            state = self.probe.window(wid)
            if state and state.viewable and state.override_redirect and \
                    (state.x, state.y, state.width, state.height) == (0, 0, width, height):
                return wid
        return None

    def _sprite_frame(self):
        self._check_running()
        return any(self.probe.has_colour(0, row, SPRITE_PROBE_WIDTH, 1)
                   for row in SPRITE_PROBE_ROWS)

    def _check_running(self):
        if not self.program.running():
            raise ProgramError(f"ended during start-up: {self.program.describe()}")

    # ---- End

    def _gone(self):
        state = self.probe.window(self.window)
        return state is None or not state.viewable

    def _exited(self):
        return not self.program.running()

    def _watch_end(self, since, already=None):
        times = dict(already or {})
        conditions = {"gone": self._gone, "exit": self._exited}
        times.update(first_times({k: v for k, v in conditions.items() if k not in times}, since,
                                 EXIT_SECONDS))
        code = self.program.wait(EXIT_SECONDS)
        if code != 0:
            raise ProgramError(f"exit code {code}: {self.program.describe()}")
        return times

    def end_by_key(self, key="a"):
        """{"gone": s, "exit": s} after the key press."""
        time.sleep(SETTLE_SECONDS)
        since = time.perf_counter()
        self.probe.key(key)
        return self._watch_end(since)

    def end_by_mouse(self):
        """({"gone": s, "exit": s}, moves): after the move that closed the saver, and how many
        one-pixel moves it took (2 when the first only gave the first report)."""
        time.sleep(SETTLE_SECONDS)
        x, y = self.rest
        since = time.perf_counter()
        self.probe.move_pointer(x + 1, y)
        try:
            gone = first_times({"gone": self._gone}, since, FIRST_MOVE_SECONDS)
            return self._watch_end(since, gone), 1
        except WatchTimeout:
            pass
        since = time.perf_counter()
        self.probe.move_pointer(x + 2, y)
        return self._watch_end(since), 2

    # ---- Drifting

    def measure_drift(self, seconds, server_pid=None):
        """CPU and memory over `seconds` of drifting, from CPU_SETTLE_SECONDS after the first
        sprite frame on."""
        time.sleep(CPU_SETTLE_SECONDS)
        wall0 = time.perf_counter()
        cpu0, run0 = procstat.cpu_seconds(self.pid), procstat.run_seconds(self.pid)
        server0 = procstat.run_seconds(server_pid) if server_pid else None
        time.sleep(seconds)
        wall = time.perf_counter() - wall0
        cpu = procstat.cpu_seconds(self.pid) - cpu0
        run = procstat.run_seconds(self.pid) - run0
        server = procstat.run_seconds(server_pid) - server0 if server_pid else None
        self._check_running()
        return {
            "wall": wall,
            "cpu_percent": 100 * cpu / wall,
            "run_percent": 100 * run / wall,
            "server_percent": None if server is None else 100 * server / wall,
            "peak_kib": procstat.memory_kib(self.pid, "VmHWM"),
            "resident_kib": procstat.memory_kib(self.pid, "VmRSS"),
            "threads": procstat.thread_count(self.pid),
        }
