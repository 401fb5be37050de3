"""Where a benchmark's programs run: each side of a side-by-side run on CPUs of its own."""

import glob
import os


def pin(pid, cpu):
    """Every live thread of `pid` onto CPU `cpu` alone (threads made later inherit it)."""
    for path in glob.glob(f"/proc/{pid}/task/*"):
        try:
            os.sched_setaffinity(int(os.path.basename(path)), {cpu})
        except ProcessLookupError:
            pass  # a thread that ended between the listing and the call


def plan(text):
    """--cpus: two (program's CPU, server's CPU) pairs, one for each side, or None for no pinning.
    "auto" puts each side on one of the machine's last two CPUs, program and server together,
    when it has four or more."""
    if text == "none":
        return None
    if text == "auto":
        cpus = sorted(os.sched_getaffinity(0))
        if len(cpus) < 4:
            return None
        return [(cpus[-2], cpus[-2]), (cpus[-1], cpus[-1])]
    else:
        cpus = [int(v) for v in text.split(",")]
        if len(cpus) != 4 or {cpus[0], cpus[1]} & {cpus[2], cpus[3]}:
            raise ValueError("--cpus takes four CPUs A,B,C,D, neither of A and B being C or D")
    return [(cpus[0], cpus[1]), (cpus[2], cpus[3])]
