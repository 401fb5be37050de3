"""The saver in a Wayland session beside the least-work Wayland client
(bench/WaylandReference.cpp): each in a sway of its own on the headless back end with the pixman
renderer and the same outputs side by side (four of 320x768 unless told), both drifting at the
same time. Besides each
program's CPU and start-up, what sway repaints for it: a library preloaded into sway
(tests/e2e/damage-count.c) logs the damaged pixels of every frame it renders and whether that
frame repaints the whole output."""

import contextlib
import os
import subprocess
import time

import cpupin
import procstat
from program import Program
from saver_runs import ProgramError
from swaydamage import CountedSway
from wayland_runs import saver_home

# COUNTxWIDTHxHEIGHT: that many outputs of that size side by side.
DEFAULT_LAYOUT = "4x320x768"
TICK_SECONDS = 0.2
START_SECONDS = 15
NAMES = ("saver", "reference")
POLL_SECONDS = 0.005

# (key, label, digits, target, kind): "ratio" is met by the median ratio; "zero" by a saver's
# figure of 0 in every round; None has no target.
ROWS = [
    ("cpu", "Own CPU, % of one core", 3, 1.3, "ratio"),
    ("sway", "sway's CPU, % of one core", 3, None, None),
    ("pixels", "Pixels sway repaints a tick", 0, 1.5, "ratio"),
    ("frames", "Frames sway renders a tick (all outputs)", 2, None, None),
    ("whole", "Whole-output repaints in the drift", 0, 0, "zero"),
    ("start", "Exec → every output's black drawn, ms", 1, 1.5, "ratio"),
    ("private", "Private memory (Private_Dirty), MiB", 2, None, None),
    ("peak", "Peak resident memory (VmHWM), MiB", 2, None, None),
]
KIB_PER_MIB = 1024


def parse_layout(text):
    """"4x320x768" -> four outputs of 320x768, scale 1."""
    count, width, height = (int(v) for v in text.lower().split("x"))
    return [(width, height, 1)] * count


def label(layout):
    count, width, height = layout.lower().split("x")
    return f"sway headless (pixman), {count} output{'s' if count != '1' else ''} of " \
           f"{width}x{height}"


class BenchSway(CountedSway):
    def __init__(self, log_dir, library, outputs):
        super().__init__(log_dir, outputs, library)

    def damage_since(self, mark):
        """(damaged pixels, frames, whole-output frames) logged since `mark`."""
        frames = self.frames_since(mark)
        return (sum(f.pixels for f in frames), len(frames), sum(1 for f in frames if f.whole))

    def exec_spawn(self, args, **kwargs):
        # As the session's user but without the test runner's pre-exec hook, which runs Python
        # in the child before exec: the start is timed from exec.
        if self.user is not None:
            kwargs.update(user=self.user.pw_uid, group=self.user.pw_gid, extra_groups=[])
        return subprocess.Popen(args, **kwargs)


@contextlib.contextmanager
def started(session, copy, args, cpu=None):
    """`copy args` in the session with its exec-to-black time (to the frame in which sway drew
    the last output's black) and the time a look with grim took."""
    home, env = saver_home(session)
    program = None
    try:
        mark = session.damage_mark()
        begun = time.perf_counter()  # CLOCK_MONOTONIC, as the library's times
        program = Program(copy, args, home, None, extra_env=env, spawn=session.exec_spawn)
        while session.first_black(mark) is None:
            if not program.running() or time.perf_counter() - begun > START_SECONDS:
                raise ProgramError(f"{copy} did not cover the outputs: {program.describe()}")
            time.sleep(POLL_SECONDS)
        # What the frames say, checked against the screen.
        looked = time.perf_counter()
        if not session.covered():
            raise ProgramError(f"{copy}: the desktop shows after the outputs' first frames")
        if cpu is not None:
            cpupin.pin(program.pid, cpu)  # after the start, which is timed unpinned
        yield program, session.first_black(mark) - begun, time.perf_counter() - looked
    finally:
        if program is not None:
            program.stop()
        home.cleanup()


def one_round(entries, warmup, drift):
    """entries: (name, session, copy, args, CPU or None) in the order they start; figures by
    name."""
    with contextlib.ExitStack() as stack:
        runs = {}
        for name, session, copy, args, cpu in entries:
            runs[name] = stack.enter_context(started(session, copy, args, cpu)) + (session,)
        time.sleep(warmup)
        before = {name: (procstat.run_seconds(p.pid), procstat.run_seconds(s.compositor_pid()),
                         s.damage_mark()) for name, (p, _, _, s) in runs.items()}
        wall0 = time.perf_counter()
        time.sleep(drift)
        wall = time.perf_counter() - wall0
        figures = {}
        for name, (program, start, look, session) in runs.items():
            if not program.running():
                raise ProgramError(f"{name} ended while drifting: {program.describe()}")
            own0, sway0, mark = before[name]
            pixels, frames, whole = session.damage_since(mark)
            ticks = wall / TICK_SECONDS
            figures[name] = {
                "cpu": 100 * (procstat.run_seconds(program.pid) - own0) / wall,
                "sway": 100 * (procstat.run_seconds(session.compositor_pid()) - sway0) / wall,
                "pixels": pixels / ticks,
                "frames": frames / ticks,
                "whole": whole,
                "start": start * 1000,
                "look": look * 1000,
                "private": procstat.private_dirty_kib(program.pid) / KIB_PER_MIB,
                "peak": procstat.memory_kib(program.pid, "VmHWM") / KIB_PER_MIB,
            }
        return figures


def measure(saver, reference, library, rounds, warmup, drift, log_dir, progress,
            layout=DEFAULT_LAYOUT, pins=None):
    """pins: (program's CPU, sway's CPU) for each sway, or None (cpupin.plan)."""
    sessions = [BenchSway(os.path.join(log_dir, name), library, parse_layout(layout))
                for name in ("a", "b")]
    with contextlib.ExitStack() as stack:
        for session in sessions:
            os.makedirs(session.log_dir)
            stack.callback(session.close)
            session.start()
        cpus = [None, None]
        if pins:
            for session, (program_cpu, sway_cpu) in zip(sessions, pins):
                cpupin.pin(session.compositor_pid(), sway_cpu)
            cpus = [program_cpu for program_cpu, _ in pins]
        copies = [(session.copy_in(saver), session.copy_in(reference)) for session in sessions]
        results = []
        for r in range(rounds):
            progress(f"  Wayland beside the least-work client, round {r + 1}/{rounds}")
            # Each program in each sway, and each started first, in turn.
            s, f = r % 2, 1 - r % 2
            entries = [("saver", sessions[s], copies[s][0], ["/s"], cpus[s]),
                       ("reference", sessions[f], copies[f][1], ["/s"], cpus[f])]
            if (r // 2) % 2:
                entries.reverse()
            results.append(one_round(entries, warmup, drift))
        return results


def spread(values, digits):
    values = sorted(values)
    median = values[len(values) // 2] if len(values) % 2 else \
        (values[len(values) // 2 - 1] + values[len(values) // 2]) / 2
    return f"{median:.{digits}f} ({values[0]:.{digits}f}–{values[-1]:.{digits}f})"


def verdict(target, kind, saver, ratios):
    if kind == "ratio":
        median = sorted(ratios)[len(ratios) // 2] if ratios else float("inf")
        return f"≤ {target}×: {'meets' if median <= target else 'misses'}"
    if kind == "zero":
        return f"none: {'meets' if not any(saver) else 'misses'}"
    return ""


def table(results):
    lines = ["| Measure (median, min–max) | `vantusav /s` | `wayland_reference_saver` | ratio "
             "| target |", "|---|---|---|---|---|"]
    for key, label, digits, target, kind in ROWS:
        saver = [r["saver"][key] for r in results]
        reference = [r["reference"][key] for r in results]
        ratios = [s / f for s, f in zip(saver, reference) if f > 0]
        ratio = spread(ratios, 2) if ratios else "n/a"
        met = verdict(target, kind, saver, ratios) if target is not None else ""
        lines.append(f"| {label} | {spread(saver, digits)} | {spread(reference, digits)} | "
                     f"{ratio} | {met} |")
    looks = [r[n]["look"] for r in results for n in NAMES]
    lines += ["", f"After the frames said so, grim saw no desktop on any output (one look took "
              f"{spread(looks, 1)} ms)."]
    return lines
