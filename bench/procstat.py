"""What the kernel counts for a running process: CPU time and resident memory (/proc)."""

import glob
import os

CLOCK_TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")
NANOSECONDS = 1e9
KIB = 1024
# /proc/PID/stat after the command name: field 3 (state) is index 0, utime (14) index 11.
UTIME_INDEX = 11
STIME_INDEX = 12


def cpu_seconds(pid):
    """utime + stime of the whole process (its ended threads included), in clock ticks' steps."""
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    fields = text[text.rindex(")") + 2:].split()
    return (int(fields[UTIME_INDEX]) + int(fields[STIME_INDEX])) / CLOCK_TICKS_PER_SECOND


def run_seconds(pid):
    """Time on a CPU of the process's live threads, to the nanosecond (schedstat)."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended between the listing and the read
    return total / NANOSECONDS


def memory_kib(pid, field):
    """A VmXXX line of /proc/PID/status (VmHWM: peak resident, VmRSS: resident now), in KiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(f"{field} not in /proc/{pid}/status")


def private_dirty_kib(pid):
    """The process's own written memory (Private_Dirty of /proc/PID/smaps_rollup), in KiB."""
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Private_Dirty:"):
                return int(line.split()[1])
    raise KeyError(f"Private_Dirty not in /proc/{pid}/smaps_rollup")


def thread_count(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def context_switches(pid):
    """Voluntary and involuntary context switches of the process's live threads so far."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:",
                                        "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended between the listing and the read
    return total

