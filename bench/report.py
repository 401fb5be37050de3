"""The figures as a small Markdown report: the machine, the timings, CPU and memory."""

import os
import platform
import statistics
import time

MS = 1000
KIB_PER_MIB = 1024
CPU_TARGET_PERCENT = 0.25
MEMORY_TARGET_MIB = 40


def machine_lines(executable, runs, drift_seconds):
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    load = ", ".join(f"{v:.2f}" for v in os.getloadavg())
    return [
        f"- Date: {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}",
        f"- Machine: {os.cpu_count()} cores, {model}; Linux {platform.release()}; "
        f"load average at start {load}",
        f"- Program: `{executable}`; Xvfb 1920x1080x24; Speed=50; no sound (SDL's dummy driver)",
        f"- Each timing: {runs} runs, each a fresh process; CPU and memory: "
        f"{drift_seconds:g} s of drifting",
    ]


def _timing_cell(samples):
    if not samples:
        return "n/a"
    ms = [s * MS for s in samples]
    return f"{statistics.median(ms):.0f} ({min(ms):.0f}–{max(ms):.0f})"


def timing_table(rows, setups, results):
    """rows: (key, label); results[setup][key]: list of seconds."""
    lines = ["| Measure (ms: median, min–max) | " + " | ".join(setups) + " |",
             "|---|" + "---|" * len(setups)]
    for key, label in rows:
        cells = [_timing_cell(results[setup].get(key, [])) for setup in setups]
        lines.append(f"| {label} | " + " | ".join(cells) + " |")
    return lines


def _verdict(value, target):
    return "meets" if value < target else "misses"


def drift_table(setups, drifts):
    def percent(key):
        values = [drifts[s].get(key) for s in setups]
        return [("n/a" if v is None else f"{v:.3f} %") for v in values]

    peak = [drifts[s]["peak_kib"] / KIB_PER_MIB for s in setups]
    resident = [drifts[s]["resident_kib"] / KIB_PER_MIB for s in setups]
    cpu = [drifts[s]["cpu_percent"] for s in setups]
    rows = [
        ("CPU of one core, (utime+stime) / wall", f"< {CPU_TARGET_PERCENT} %",
         [f"{v:.3f} % ({_verdict(v, CPU_TARGET_PERCENT)})" for v in cpu]),
        ("CPU of one core, schedstat of its threads", "", percent("run_percent")),
        ("Display server's CPU in the same time, schedstat (the X server; sway in the Wayland "
         "session)", "", percent("server_percent")),
        ("The X server sway draws into (its X11 back end, only in the tests' session)", "",
         percent("nested_x_percent")),
        ("Peak resident memory (VmHWM)", f"< {MEMORY_TARGET_MIB} MiB",
         [f"{v:.1f} MiB ({_verdict(v, MEMORY_TARGET_MIB)})" for v in peak]),
        ("Resident memory at the end (VmRSS)", "", [f"{v:.1f} MiB" for v in resident]),
        ("Threads", "", [str(drifts[s]["threads"]) for s in setups]),
    ]
    lines = ["| Measure | Target | " + " | ".join(setups) + " |",
             "|---|---|" + "---|" * len(setups)]
    for label, target, cells in rows:
        lines.append(f"| {label} | {target} | " + " | ".join(cells) + " |")
    return lines


def write_section(path, text):
    """Puts `text`, which begins with a top-level "# " heading, into the file at `path`: in place
    of the section under the same heading, or after the others. The other sections stay."""
    heading = text.splitlines()[0]
    sections = []
    try:
        with open(path) as f:
            for line in f:
                if line.startswith("# ") or not sections:
                    sections.append([])
                sections[-1].append(line)
    except FileNotFoundError:
        pass
    body = text.rstrip("\n") + "\n"
    texts = ["".join(s).rstrip("\n") + "\n" for s in sections]
    for i, section in enumerate(sections):
        if section and section[0].rstrip("\n") == heading:
            texts[i] = body
            break
    else:
        texts.append(body)
    with open(path, "w") as f:
        f.write("\n".join(texts))
