"""The saver against the least work a saver can do: `vantusav /s` and the reference saver
(bench/ReferenceSaver.cpp) drifting at the same time, each on an Xvfb of its own, in several
rounds, for each screen size; then the saver in a Wayland session (sway, two outputs) beside the
reference on X in the same rounds. Prints the figures and their ratios as Markdown.

Then the saver beside the least-work Wayland client (bench/WaylandReference.cpp), each in a
headless sway of its own with four outputs, with what sway repaints for each (bench/
wayland_side_by_side.py). The Wayland client and the library preloaded into sway are looked for
beside REFERENCE_SAVER unless given.

Usage: side_by_side.py VANTUSAV REFERENCE_SAVER [--rounds N] [--drift-seconds S]
                       [--warmup-seconds S] [--screens WxH,...] [--window-managers none,openbox]
                       [--wayland-layouts NxWxH,...] [--no-x] [--no-wayland]
                       [--no-wayland-session] [--wayland-reference PATH]
                       [--damage-library PATH] [--out FILE]
"""

import argparse
import contextlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import cpupin  # noqa: E402
import procstat  # noqa: E402
import report  # noqa: E402
import wayland_side_by_side  # noqa: E402
from program import UserHome  # noqa: E402
from saver_runs import ProgramError, SaverRun  # noqa: E402
from wayland_runs import OUTPUTS_LABEL, started_in_session  # noqa: E402
from waylandsession import WaylandSession  # noqa: E402
from xprobe import XProbe  # noqa: E402
from xserver import XServer  # noqa: E402

DEFAULT_ROUNDS = 5
DEFAULT_DRIFT_SECONDS = 30
# Longer than one turn of the box (16 ticks), so that every picture has gone to the server.
DEFAULT_WARMUP_SECONDS = 4
DEFAULT_SCREENS = "1920x1080,3840x2160"
DEFAULT_WINDOW_MANAGERS = "none,openbox"
DEFAULT_WAYLAND_LAYOUTS = "4x320x768,1x1920x1080,1x3840x2160"
DESKTOP_GREY = (0x80, 0x80, 0x80)
TITLE = "# Side by side with the least-work reference saver"
MS = 1000
KIB_PER_MIB = 1024

# (key, label, unit, target, kind): kind "ratio" is met by the median ratio, "absolute" by the
# saver's median figure; None has no target.
ROWS = [
    ("cpu", "Own CPU, % of one core", "%", 1.3, "ratio"),
    ("server", "X server's CPU, % of one core", "%", None, None),
    ("both", "Own and X server's CPU together", "%", 1.3, "ratio"),
    ("start", "Exec → first black full-screen frame, ms", "ms", 1.5, "ratio"),
    ("private", "Private memory (Private_Dirty), MiB", "MiB", 4, "absolute"),
    ("peak", "Peak resident memory (VmHWM), MiB", "MiB", 40, "absolute-below"),
]


def progress(text):
    print(text, file=sys.stderr, flush=True)


def exec_spawn(args, **kwargs):
    # Without the test runner's pre-exec hook, which runs Python in the child and costs a few
    # milliseconds before exec: start-up is timed from exec.
    return subprocess.Popen(args, **kwargs)


@contextlib.contextmanager
def started(x, probe, executable):
    """A run of `executable /s` on `x`, with its spawn-to-black time; stopped on leaving."""
    home = UserHome()
    run = None
    try:
        run = SaverRun(x, probe, executable, home, spawn=exec_spawn)
        yield run, run.wait_for_black()
    finally:
        if run is not None:
            run.stop()
        home.cleanup()


def cpu_seconds(pids):
    return [procstat.run_seconds(pid) for pid in pids]


def program_figures(pid, own, server, start):
    """One program's figures: CPU in % of one core, the start in seconds, memory now."""
    return {
        "cpu": own,
        "server": server,
        "both": own + server,
        "start": start * MS,
        "private": procstat.private_dirty_kib(pid) / KIB_PER_MIB,
        "peak": procstat.memory_kib(pid, "VmHWM") / KIB_PER_MIB,
    }


def one_round(entries, warmup, drift):
    """entries: (name, server, probe, executable, CPU or None), in the order they start. Figures
    by name."""
    with contextlib.ExitStack() as stack:
        runs, starts = {}, {}
        for name, x, probe, executable, cpu in entries:
            runs[name], starts[name] = stack.enter_context(started(x, probe, executable))
            if cpu is not None:
                cpupin.pin(runs[name].pid, cpu)  # after the start, which is timed unpinned
        time.sleep(warmup)
        pids = {name: (runs[name].pid, x._server.pid) for name, x, _, _, _ in entries}
        before = {name: cpu_seconds(p) for name, p in pids.items()}
        wall0 = time.perf_counter()
        time.sleep(drift)
        wall = time.perf_counter() - wall0
        figures = {}
        for name, run in runs.items():
            if not run.program.running():
                raise ProgramError(f"{name} ended while drifting: {run.program.describe()}")
            own, server = (100 * (after - b) / wall
                           for after, b in zip(cpu_seconds(pids[name]), before[name]))
            figures[name] = program_figures(run.pid, own, server, starts[name])
        return figures


def started_server(stack, x):
    """Starts `x` (closed with `stack`) and paints its desktop grey; its probe."""
    os.makedirs(x.log_dir)
    x.start()
    stack.callback(x.close)
    probe = XProbe(x.display)
    stack.callback(probe.close)
    probe.paint_root(DESKTOP_GREY)
    return probe


def measure_screen(size, with_wm, saver, reference, rounds, warmup, drift, log_dir, pins):
    servers = [XServer(*size, os.path.join(log_dir, name), with_wm=with_wm)
               for name in ("a", "b")]
    with contextlib.ExitStack() as stack:
        probes = [started_server(stack, x) for x in servers]
        cpus = [None, None]
        if pins:
            for x, (program_cpu, server_cpu) in zip(servers, pins):
                cpupin.pin(x._server.pid, server_cpu)
            cpus = [program_cpu for program_cpu, _ in pins]
        results = []
        for r in range(rounds):
            progress(f"  {size[0]}x{size[1]}, round {r + 1}/{rounds}")
            # Each program on each server, and each started first, in turn.
            s, f = r % 2, 1 - r % 2
            entries = [("saver", servers[s], probes[s], saver, cpus[s]),
                       ("reference", servers[f], probes[f], reference, cpus[f])]
            if (r // 2) % 2:
                entries.reverse()
            results.append(one_round(entries, warmup, drift))
        return results


# ---- The Wayland session

WAYLAND_TITLE = f"Wayland session: sway, two outputs ({OUTPUTS_LABEL})"
WAYLAND_ROWS = [
    ("cpu", "Own CPU, % of one core", "%"),
    ("server", "Display server's CPU (sway; the reference's Xvfb), % of one core", "%"),
    ("nested", "The X server sway draws into (only in this test session), % of one core", "%"),
    ("both", "Own and display server's CPU together", "%"),
    ("start", "Exec → every output covered (sway: as grim sees it), ms", "ms"),
    ("private", "Private memory (Private_Dirty), MiB", "MiB"),
    ("peak", "Peak resident memory (VmHWM), MiB", "MiB"),
]


def wayland_round(session, copy, x, probe, reference, warmup, drift):
    with contextlib.ExitStack() as stack:
        saver, saver_start, look = stack.enter_context(started_in_session(session, copy))
        ref, ref_start = stack.enter_context(started(x, probe, reference))
        time.sleep(warmup)
        pids = {"saver": (saver.pid, session.compositor_pid(), session.x_server_pid()),
                "reference": (ref.pid, x._server.pid)}
        before = {name: cpu_seconds(p) for name, p in pids.items()}
        wall0 = time.perf_counter()
        time.sleep(drift)
        wall = time.perf_counter() - wall0
        after = {name: cpu_seconds(p) for name, p in pids.items()}
        if not saver.running() or not ref.program.running():
            raise ProgramError("a program ended while drifting")
        percent = {name: [100 * (a - b) / wall for a, b in zip(after[name], before[name])]
                   for name in pids}
        figures = {}
        for name, pid, start in (("saver", saver.pid, saver_start),
                                 ("reference", ref.pid, ref_start)):
            figures[name] = program_figures(pid, percent[name][0], percent[name][1], start)
            figures[name]["nested"] = percent[name][2] if name == "saver" else None
        figures["look"] = look * MS
        return figures


def measure_wayland(saver, reference, rounds, warmup, drift, log_dir):
    session = WaylandSession(os.path.join(log_dir, "sway"))
    x = XServer(*parse_screens(DEFAULT_SCREENS)[0], os.path.join(log_dir, "x"))
    with contextlib.ExitStack() as stack:
        os.makedirs(session.log_dir)
        session.start()
        stack.callback(session.close)
        probe = started_server(stack, x)
        copy = session.copy_in(saver)
        results = []
        for r in range(rounds):
            progress(f"  Wayland session, round {r + 1}/{rounds}")
            results.append(wayland_round(session, copy, x, probe, reference, warmup, drift))
        return results


def wayland_table(results):
    lines = ["| Measure (median, min–max) | `vantusav /s` in sway | reference on X at the same "
             "time | ratio |", "|---|---|---|---|"]
    for key, label, unit in WAYLAND_ROWS:
        saver = [r["saver"][key] for r in results]
        reference = [r["reference"][key] for r in results]
        digits = digits_for(unit)
        if reference[0] is None:
            lines.append(f"| {label} | {spread(saver, digits)} | | |")
            continue
        ratios = [s / f for s, f in zip(saver, reference) if f > 0]
        lines.append(f"| {label} | {spread(saver, digits)} | {spread(reference, digits)} | "
                     f"{spread(ratios, 2) if ratios else 'n/a'} |")
    look = statistics.median(r["look"] for r in results)
    lines += ["", f"The outputs are looked at with grim, {look:.0f} ms a look (median): the "
              "start-up figure in the session is that coarse. No targets: the figures stand "
              "beside those on X."]
    return lines


def spread(values, digits):
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}–{max(values):.{digits}f})")


def digits_for(unit):
    return {"%": 3, "ms": 1, "MiB": 2}[unit]


def verdict(target, kind, saver_values, ratios):
    if target is None:
        return ""
    if kind == "ratio":
        value, shown = statistics.median(ratios), f"≤ {target}×"
        return f"{shown}: {'meets' if value <= target else 'misses'}"
    value = statistics.median(saver_values)
    if kind == "absolute-below":
        return f"< {target}: {'meets' if value < target else 'misses'}"
    return f"≤ {target}: {'meets' if value <= target else 'misses'}"


def screen_table(results):
    lines = ["| Measure (median, min–max) | `vantusav /s` | reference | ratio | target |",
             "|---|---|---|---|---|"]
    for key, label, unit, target, kind in ROWS:
        saver = [r["saver"][key] for r in results]
        reference = [r["reference"][key] for r in results]
        ratios = [s / f for s, f in zip(saver, reference) if f > 0]
        digits = digits_for(unit)
        ratio = spread(ratios, 2) if ratios else "n/a"
        lines.append(f"| {label} | {spread(saver, digits)} | {spread(reference, digits)} | "
                     f"{ratio} | {verdict(target, kind, saver, ratios)} |")
    return lines


def pinning_line(pins):
    if not pins:
        return "- Not pinned: the scheduler places the programs and their servers."
    (a, b), (c, d) = pins
    return (f"- Pinned once started: the program on the first server (or sway) on CPU {a} and "
            f"that server on CPU {b}, the other program on CPU {c} and its server on CPU {d}; "
            f"as the programs swap servers, they swap CPUs.")


def markdown(machine, saver, reference, rounds, warmup, drift, measured, wayland,
             beside_client, pins):
    load = ", ".join(f"{v:.2f}" for v in os.getloadavg())
    lines = [TITLE, ""] + machine
    lines += [
        f"- Programs: `{saver} /s` (Speed=50, no sound) and `{reference}`; load average at the "
        f"end {load}",
        f"- {rounds} rounds per screen size; in each, both programs start (timed from exec, "
        f"one after the other) and drift at the same time on two Xvfb servers of that size; "
        f"{drift:g} s measured after {warmup:g} s. The programs swap servers and start order "
        f"from round to round.",
        "- CPU from the threads' `/proc/PID/task/*/schedstat`; the ratio is the saver's figure "
        "over the reference's in the same round.",
        pinning_line(pins),
    ]
    for size, results in measured.items():
        lines += ["", f"## {size}", ""]
        lines += screen_table(results)
    if wayland:
        lines += ["", f"## {WAYLAND_TITLE}", ""]
        lines += wayland_table(wayland)
    for layout, results in (beside_client or {}).items():
        lines += ["", f"## Wayland, beside the least-work Wayland client: "
                  f"{wayland_side_by_side.label(layout)}", ""]
        lines += wayland_side_by_side.table(results)
    lines += ["", "How each figure is taken: bench/README.md.", ""]
    return "\n".join(lines)


def parse_screens(text):
    sizes = []
    for item in text.split(","):
        width, height = item.lower().split("x")
        sizes.append((int(width), int(height)))
    return sizes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("saver")
    parser.add_argument("reference")
    parser.add_argument("--rounds", type=int, default=DEFAULT_ROUNDS)
    parser.add_argument("--drift-seconds", type=float, default=DEFAULT_DRIFT_SECONDS)
    parser.add_argument("--warmup-seconds", type=float, default=DEFAULT_WARMUP_SECONDS)
    parser.add_argument("--screens", default=DEFAULT_SCREENS)
    parser.add_argument("--window-managers", default=DEFAULT_WINDOW_MANAGERS,
                        help="for each X screen: none, openbox, or both")
    parser.add_argument("--wayland-layouts", default=DEFAULT_WAYLAND_LAYOUTS,
                        help="the outputs of each headless sway beside the Wayland client")
    parser.add_argument("--no-wayland-session", action="store_true",
                        help="leave out the saver in the nested sway beside the X reference")
    parser.add_argument("--no-x", action="store_true",
                        help="leave out the X screens (only the Wayland sessions)")
    parser.add_argument("--no-wayland", action="store_true",
                        help="leave out the Wayland sessions (sway, grim)")
    parser.add_argument("--wayland-reference",
                        help="the least-work Wayland client (default: beside REFERENCE_SAVER)")
    parser.add_argument("--damage-library",
                        help="the library preloaded into sway (default: beside REFERENCE_SAVER)")
    parser.add_argument("--cpus", default="auto",
                        help="A,B,C,D: the programs on A and C, their servers on B and D, "
                             "swapped from round to round; 'none' leaves them to the scheduler; "
                             "'auto' (the default): each program with its server on one of the "
                             "last two CPUs")
    parser.add_argument("--out", default=os.path.join(HERE, "results.md"),
                        help="the file whose section this report replaces ('' for none)")
    args = parser.parse_args()
    try:
        pins = cpupin.plan(args.cpus)
    except ValueError as e:
        parser.error(str(e))
    programs = [os.path.abspath(p) for p in (args.saver, args.reference)]
    beside = os.path.dirname(programs[1])
    client = os.path.abspath(args.wayland_reference or
                             os.path.join(beside, "wayland_reference_saver"))
    library = os.path.abspath(args.damage_library or os.path.join(beside, "damage_count.so"))
    for given, path in zip((args.saver, args.reference), programs):
        if not os.access(path, os.X_OK):
            parser.error(f"{given} is not an executable")
    if not args.no_wayland:
        if not os.access(client, os.X_OK):
            parser.error(f"{client} is not an executable (--wayland-reference)")
        if not os.path.isfile(library):
            parser.error(f"{library} not found (--damage-library)")

    machine = report.machine_lines(args.saver, args.rounds, args.drift_seconds)[:2]
    measured = {}
    with tempfile.TemporaryDirectory(prefix="vantusav-side-by-side-") as logs:
        for size in [] if args.no_x else parse_screens(args.screens):
            for wm in args.window_managers.split(","):
                name = f"{size[0]}x{size[1]}" + (", openbox" if wm == "openbox" else "")
                progress(f"{name}:")
                measured[name] = measure_screen(
                    size, wm == "openbox", *programs, args.rounds, args.warmup_seconds,
                    args.drift_seconds, os.path.join(logs, name.replace(", ", "-")), pins)
        wayland = beside_client = None
        if not args.no_wayland and not args.no_wayland_session:
            progress("Wayland session:")
            wayland = measure_wayland(*programs, args.rounds, args.warmup_seconds,
                                      args.drift_seconds, os.path.join(logs, "wayland"))
        if not args.no_wayland:
            beside_client = {}
            for layout in args.wayland_layouts.split(","):
                progress(f"Wayland, beside the least-work Wayland client, {layout}:")
                beside_client[layout] = wayland_side_by_side.measure(
                    programs[0], client, library, args.rounds, args.warmup_seconds,
                    args.drift_seconds, os.path.join(logs, "beside-client-" + layout),
                    progress, layout, pins)

    text = markdown(machine, args.saver, args.reference, args.rounds, args.warmup_seconds,
                    args.drift_seconds, measured, wayland, beside_client, pins)
    print(text)
    if args.out:
        report.write_section(args.out, text)


if __name__ == "__main__":
    main()
