"""The saver in a Wayland session, as the end-to-end tests run one: sway on its X11 back end inside
Xvfb, two outputs side by side (1024x768 and 640x768), the program started in the session as
its user would. Half a minute of drifting with the saver's CPU and memory, the compositor's CPU,
and that of the X server sway draws into."""

import contextlib
import time

import procstat
from program import Program, UserHome
from saver_runs import SPEED, ProgramError
from waylandsession import DESKTOP_RGB, OUTPUTS, WaylandSession
from xharness import settings_text

START_SECONDS = 15
CPU_SETTLE_SECONDS = 2.0
OUTPUTS_LABEL = " + ".join(f"{w}x{h}" for _name, w, h, _x in OUTPUTS)


def covered(session):
    """True once no pixel of the desktop shows on any output (the saver covers them all)."""
    shot = session.screenshot()
    desktop = bytes(DESKTOP_RGB)
    stride = shot.width * 3
    return not any(desktop in shot.rgb[row * stride:(row + 1) * stride]
                   for row in range(0, shot.height, 16))


def _percent(seconds, wall):
    return 100 * seconds / wall


def saver_home(session):
    """A home in the session for the saver at the benchmarks' speed, handed to the session's
    user, and the environment that finds the compositor."""
    home = UserHome(parent=session.root)
    home.write_settings(settings_text(Speed=SPEED))
    session.give(home.path)
    return home, {"WAYLAND_DISPLAY": session.env["WAYLAND_DISPLAY"],
                  "XDG_RUNTIME_DIR": session.runtime}


@contextlib.contextmanager
def started_in_session(session, copy):
    """`copy /s` in the Wayland session, with its spawn-to-covered time and the mean time one
    look at the outputs took; stopped on leaving."""
    home, env = saver_home(session)
    program = None
    try:
        begun = time.perf_counter()
        program = Program(copy, ["/s"], home, None, extra_env=env, spawn=session.spawn)
        looks = 0
        while not covered(session):
            looks += 1
            if not program.running() or time.perf_counter() - begun > START_SECONDS:
                raise ProgramError(f"the saver did not cover the outputs: {program.describe()}")
        elapsed = time.perf_counter() - begun
        yield program, elapsed, elapsed / (looks + 1)
    finally:
        if program is not None:
            program.stop()
        home.cleanup()


def measure_wayland_drift(executable, seconds, log_dir):
    """The drifting figures in the keys SaverRun.measure_drift uses; "server_percent" is the
    compositor's, "nested_x_percent" the X server's under it."""
    session = WaylandSession(log_dir)
    session.start()
    try:
        with started_in_session(session, session.copy_in(executable)) as (program, _, _):
            return _drift(program.pid, session.compositor_pid(), session.x_server_pid(),
                          seconds, program)
    finally:
        session.close()


def _drift(pid, compositor, x_server, seconds, program):
    time.sleep(CPU_SETTLE_SECONDS)
    wall0 = time.perf_counter()
    cpu0, run0 = procstat.cpu_seconds(pid), procstat.run_seconds(pid)
    compositor0, x0 = procstat.run_seconds(compositor), procstat.run_seconds(x_server)
    time.sleep(seconds)
    wall = time.perf_counter() - wall0
    figures = {
        "wall": wall,
        "cpu_percent": _percent(procstat.cpu_seconds(pid) - cpu0, wall),
        "run_percent": _percent(procstat.run_seconds(pid) - run0, wall),
        "server_percent": _percent(procstat.run_seconds(compositor) - compositor0, wall),
        "nested_x_percent": _percent(procstat.run_seconds(x_server) - x0, wall),
        "peak_kib": procstat.memory_kib(pid, "VmHWM"),
        "resident_kib": procstat.memory_kib(pid, "VmRSS"),
        "threads": procstat.thread_count(pid),
    }
    if not program.running():
        raise ProgramError(f"the saver ended while drifting: {program.describe()}")
    return figures
