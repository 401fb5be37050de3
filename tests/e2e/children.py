"""Child processes that die with the test runner, and are stopped in an orderly way."""

import ctypes
import os
import signal
import subprocess

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
STOP_GRACE_SECONDS = 5

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # If the test runner is killed (a CTest timeout), its children must not outlive it.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(args, **kwargs):
    return subprocess.Popen(args, preexec_fn=_die_with_parent, **kwargs)


def stop(process, grace=STOP_GRACE_SECONDS):
    """SIGTERM, then SIGKILL if it does not end within `grace` seconds. Returns the exit code."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
    return process.wait()


def adopt_orphans():
    """Makes this process the one that inherits the orphaned descendants of its children (a
    daemon a child started and left), instead of init, so that they can be found."""
    if _libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def children_of(pid):
    """{pid: command line} of the living children of process `pid`."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read().decode("utf-8", "replace")
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
        except OSError:
            continue  # ended meanwhile
        # After the command's name in parentheses: state, then the parent's pid.
        state, parent = stat[stat.rindex(")") + 2:].split()[:2]
        if int(parent) == pid and state != "Z":
            found[int(entry)] = command
    return found


def current_children():
    """{pid: command line} of this process's living children."""
    return children_of(os.getpid())


def end_adopted(pids):
    """Ends processes this one adopted (SIGKILL) and reaps them."""
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    for pid in pids:
        try:
            os.waitpid(pid, 0)
        except ChildProcessError:
            pass
