"""How busy a process keeps a core, and how often it wakes, read from /proc."""

import glob
import os
import time

# /proc/PID/stat after the command's closing parenthesis: utime and stime are fields 14 and 15.
UTIME_AFTER_NAME = 11


def cpu_seconds(pid):
    """The CPU time (user and system) the process has used so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[UTIME_AFTER_NAME]) + int(fields[UTIME_AFTER_NAME + 1])
    return ticks / os.sysconf("SC_CLK_TCK")


def load_over(pids, seconds):
    """The share of one core each process used over the next `seconds`, in the order given."""
    before = [cpu_seconds(pid) for pid in pids]
    start = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return [(cpu_seconds(pid) - used) / elapsed for pid, used in zip(pids, before)]


def wakeups(pid):
    """How often the threads of the process have gone to sleep and woken since they started
    (their voluntary context switches)."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as f:
                total += next(int(line.split()[1]) for line in f
                              if line.startswith("voluntary_ctxt_switches:"))
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended between the listing and the read
    return total
