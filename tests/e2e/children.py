"""Child processes that die with the test runner, and are stopped in an orderly way."""

import ctypes
import signal
import subprocess

PR_SET_PDEATHSIG = 1
STOP_GRACE_SECONDS = 5


def _die_with_parent():
    # If the test runner is killed (a CTest timeout), its children must not outlive it.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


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
