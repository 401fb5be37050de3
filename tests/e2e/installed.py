"""The program as its package installs it, for the tests of the saver hosts: the build is
installed into a scratch prefix, and this test process (with everything it starts) gets a
private mount namespace in which that prefix lies over /usr. The hosts then find the saver
where they look on Debian (/usr/bin, /usr/libexec/xscreensaver, /usr/share/applications/
screensavers) while the machine's own /usr stays as it was. Root only (CI runs as root).

Environment: VANTUSAV_E2E_BUILD (the build directory) and VANTUSAV_E2E_CMAKE (cmake), which
ctest sets."""

import atexit
import ctypes
import os
import shutil
import subprocess
import tempfile
import unittest

CLONE_NEWNS = 0x00020000
PREFIX = "/usr"
INSTALL_SECONDS = 120
SHARED_DIR_MODE = 0o755
PROGRAM = "/usr/bin/vantusav"

_stage = None


class InstallError(RuntimeError):
    pass


def _run(args):
    done = subprocess.run(args, capture_output=True, text=True, timeout=INSTALL_SECONDS)
    if done.returncode != 0:
        raise InstallError(f"{' '.join(args)} failed with {done.returncode}: "
                           f"{done.stdout}{done.stderr}")


def _private_mounts():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWNS) != 0:
        raise InstallError(f"unshare(CLONE_NEWNS): {os.strerror(ctypes.get_errno())}")
    # Nothing mounted from here on reaches the machine's own namespace.
    _run(["mount", "--make-rprivate", "/"])


def install():
    """Once per test process: the package's files over /usr, for this process and its
    children only. Skips where that cannot be done without changing the machine."""
    global _stage
    if _stage is not None:
        return _stage
    if os.geteuid() != 0:
        raise unittest.SkipTest("the saver host tests lay a staged install over /usr in a "
                                "private mount namespace, which needs root (CI runs as root)")
    build = os.environ.get("VANTUSAV_E2E_BUILD")
    cmake = os.environ.get("VANTUSAV_E2E_CMAKE") or "cmake"
    if not build:
        raise RuntimeError("VANTUSAV_E2E_BUILD is not set; run the end-to-end tests through ctest")
    stage = tempfile.mkdtemp(prefix="vantusav-stage-")
    os.chmod(stage, SHARED_DIR_MODE)  # the hosts may run as another user
    atexit.register(shutil.rmtree, stage, ignore_errors=True)
    _run([cmake, "--install", build, "--prefix", stage + PREFIX])
    _private_mounts()
    _run(["mount", "-t", "overlay", "vantusav-stage", "-o",
          f"lowerdir={stage}{PREFIX}:{PREFIX}", PREFIX])
    atexit.register(subprocess.run, ["umount", "-l", PREFIX], capture_output=True)
    if not os.access(PROGRAM, os.X_OK):
        raise InstallError(f"{PROGRAM} is not there after the staged install")
    _stage = stage
    return stage


def _without_screen(display):
    # A host may name the screen too: ":5.0" is display ":5".
    host, _, number = display.partition(":")
    return f"{host}:{number.split('.')[0]}"


def savers_on(display):
    """The pids of the installed program's processes that draw on `display`."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            if os.readlink(f"/proc/{name}/exe") != PROGRAM:
                continue
            with open(f"/proc/{name}/environ", "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue  # gone, or not ours to read
        values = [e[len(b"DISPLAY="):].decode("utf-8", "replace") for e in env
                  if e.startswith(b"DISPLAY=")]
        if display in map(_without_screen, values):
            found.append(int(name))
    return sorted(found)


def environment_of(pid):
    """A process's environment as a dict ({} once it has gone)."""
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            entries = f.read().decode("utf-8", "replace").split("\0")
    except OSError:
        return {}
    return dict(e.split("=", 1) for e in entries if "=" in e)


def processes_named(name, group):
    """The pids of the processes called `name` in process group `group`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # pid (comm) state ppid pgrp ...; comm may hold spaces and parentheses.
        comm = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        if comm == name and int(fields[2]) == group:
            found.append(int(entry))
    return sorted(found)
