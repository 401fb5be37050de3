"""Runs the built vantusav as a user would, under Xvfb at 1920x1080x24, without and with a window
manager (openbox), and reports start-up and exit timings, CPU and memory as Markdown; and its
CPU and memory while drifting in a Wayland session (sway, two outputs) beside them.

Usage: program_bench.py EXECUTABLE [--runs N] [--drift-seconds S] [--out FILE]
"""

import argparse
import collections
import contextlib
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import report  # noqa: E402
from dialog_runs import DialogRun  # noqa: E402
from program import UserHome  # noqa: E402
from saver_runs import SaverRun  # noqa: E402
from wayland_runs import OUTPUTS_LABEL, measure_wayland_drift  # noqa: E402
from xprobe import XProbe  # noqa: E402
from xserver import XServer  # noqa: E402

SCREEN = (1920, 1080)
DESKTOP_GREY = (0x80, 0x80, 0x80)  # so that the saver's black can be told from the desktop
SETUPS = (("no window manager", False), ("openbox", True))
WAYLAND_SETUP = "sway (Wayland), two outputs"
DEFAULT_RUNS = 5
DEFAULT_DRIFT_SECONDS = 30
ORDINALS = {1: "1st", 2: "2nd"}
ROWS = [
    ("black", "`/s` start → first black full-screen frame"),
    ("sprite", "`/s` start → first frame with the sprite"),
    ("key_gone", "key press → window gone"),
    ("key_exit", "key press → process ended"),
    ("mouse_gone", "mouse move → window gone"),
    ("mouse_exit", "mouse move → process ended"),
    ("dialog_shown", "`/c` start → dialog mapped"),
    ("dialog_written", "\"Save && Close\" click → settings file written"),
    ("dialog_gone", "\"Save && Close\" click → window gone"),
    ("dialog_exit", "\"Save && Close\" click → process ended"),
]


def progress(text):
    print(text, file=sys.stderr, flush=True)


@contextlib.contextmanager
def fresh_home():
    home = UserHome()
    try:
        yield home
    finally:
        home.cleanup()


@contextlib.contextmanager
def running(run):
    try:
        yield run
    finally:
        run.stop()


def saver_timings(x, probe, executable, runs, results, moves):
    for ending in ("key", "mouse"):
        for i in range(runs):
            progress(f"  saver, ended by {ending}, run {i + 1}/{runs}")
            with fresh_home() as home, running(SaverRun(x, probe, executable, home)) as run:
                for key, seconds in run.wait_for_frames().items():
                    results[key].append(seconds)
                if ending == "key":
                    ended = run.end_by_key()
                else:
                    ended, count = run.end_by_mouse()
                    moves.append(count)
                results[f"{ending}_gone"].append(ended["gone"])
                results[f"{ending}_exit"].append(ended["exit"])


def dialog_timings(x, probe, executable, runs, results):
    for i in range(runs):
        progress(f"  dialog, run {i + 1}/{runs}")
        with fresh_home() as home, running(DialogRun(x, probe, executable, home)) as run:
            results["dialog_shown"].append(run.wait_for_window())
            for key, seconds in run.save_and_close().items():
                results[f"dialog_{key}"].append(seconds)


def drift_figures(x, probe, executable, seconds):
    progress(f"  drifting for {seconds:g} s")
    # The X server's own process, to show the drawing work the saver causes there.
    server = getattr(x, "_server", None)
    with fresh_home() as home, running(SaverRun(x, probe, executable, home)) as run:
        run.wait_for_frames()
        figures = run.measure_drift(seconds, server.pid if server else None)
        run.end_by_key()
    return figures


def measure_setup(executable, with_wm, runs, drift_seconds, log_dir):
    x = XServer(*SCREEN, log_dir, with_wm=with_wm)
    x.start()
    try:
        probe = XProbe(x.display)
        try:
            probe.paint_root(DESKTOP_GREY)
            results = collections.defaultdict(list)
            moves = []
            saver_timings(x, probe, executable, runs, results, moves)
            dialog_timings(x, probe, executable, runs, results)
            drift = drift_figures(x, probe, executable, drift_seconds)
            return results, drift, moves
        finally:
            probe.close()
    finally:
        x.close()


def markdown(executable, runs, drift_seconds, timings, drifts, moves):
    names = [name for name, _ in SETUPS]
    lines = ["# Program benchmark", ""]
    lines += report.machine_lines(executable, runs, drift_seconds)
    lines += ["", "## Timings", ""]
    lines += report.timing_table(ROWS, names, timings)
    lines += [""]
    for name in names:
        counts = " or ".join(ORDINALS.get(n, str(n)) for n in sorted(set(moves[name])))
        lines.append(f"- Mouse, {name}: the saver ended at the {counts} one-pixel move of each "
                     "run (the first move's report only records the position); the figures are "
                     "from that move.")
    lines += ["", f"## While drifting ({drift_seconds:g} s)", ""]
    lines += report.drift_table(names + [WAYLAND_SETUP], drifts)
    lines += ["", f"- {WAYLAND_SETUP}: outputs {OUTPUTS_LABEL} side by side, sway 1.7 on its "
              "X11 back end with the pixman renderer inside Xvfb, as the end-to-end tests run "
              "it; the saver and sway run as the session's user."]
    lines += ["", "How each figure is taken: bench/README.md.", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS)
    parser.add_argument("--drift-seconds", type=float, default=DEFAULT_DRIFT_SECONDS)
    parser.add_argument("--out", default=os.path.join(HERE, "results.md"),
                        help="where the Markdown goes besides standard output ('' for nowhere)")
    args = parser.parse_args()
    executable = os.path.abspath(args.executable)
    if not os.access(executable, os.X_OK):
        parser.error(f"{args.executable} is not an executable")

    timings, drifts, moves = {}, {}, {}
    with tempfile.TemporaryDirectory(prefix="vantusav-bench-") as logs:
        for name, with_wm in SETUPS:
            progress(f"{name}:")
            log_dir = os.path.join(logs, name.replace(" ", "-"))
            os.makedirs(log_dir)
            timings[name], drifts[name], moves[name] = measure_setup(
                executable, with_wm, args.runs, args.drift_seconds, log_dir)
        progress(f"{WAYLAND_SETUP}:")
        log_dir = os.path.join(logs, "wayland")
        os.makedirs(log_dir)
        progress(f"  drifting for {args.drift_seconds:g} s")
        drifts[WAYLAND_SETUP] = measure_wayland_drift(executable, args.drift_seconds, log_dir)

    text = markdown(args.executable, args.runs, args.drift_seconds, timings, drifts, moves)
    print(text)
    if args.out:
        report.write_section(args.out, text)


if __name__ == "__main__":
    main()
