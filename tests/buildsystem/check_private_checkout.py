#!/usr/bin/env python3
"""Runs one end-to-end module that starts the program as another user from a checkout that user
cannot enter, as a clone in /root or in a home that only its owner may enter lies.

    check_private_checkout.py --source SRC --build BUILD --module MODULE --artifacts DIR

In a private mount namespace (`unshare --mount`), the checkout and the build are bound under a
fresh directory of mode 0700, and the module runs from there with the environment ctest gives
the end-to-end tests, its paths moved to the bound places: no second build, and the machine's
mounts stay as they were. Root only (the module runs the program as `nobody` only then): exit
status 77 (skipped) otherwise."""

import argparse
import os
import signal
import subprocess
import sys
import tempfile

SKIPPED = 77
CLOSED_DIR_MODE = 0o700
# Within ctest's limit for this check, so that the namespace's processes end here and the
# directories go.
MODULE_SECONDS = 240
# Binds the checkout and the build, then runs the module from the bound checkout's e2e tests.
INSIDE = ('mount --bind "$1" "$2" && mount --bind "$3" "$4" && cd "$2/tests/e2e" && shift 4 && '
          'exec "$@"')


def moved(value, places):
    """`value` with a path that starts at one of `places` (old: new, longest first) moved."""
    for old, new in places:
        if value == old or value.startswith(old + os.sep):
            return new + value[len(old):]
    return value


def run_module(command, env):
    """The exit status and output of `command`; on a timeout its whole group is ended."""
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               start_new_session=True)
    try:
        output, _ = process.communicate(timeout=MODULE_SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        output += f"\n(ended after {MODULE_SECONDS} s)"
    return process.returncode, output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("skipped: the module runs the program as another user only as root, and the "
              "private mount namespace needs root too")
        return SKIPPED

    source, build = os.path.realpath(args.source), os.path.realpath(args.build)
    closed = tempfile.mkdtemp(prefix="vantusav-closed-")
    os.chmod(closed, CLOSED_DIR_MODE)
    bound_source, bound_build = os.path.join(closed, "checkout"), os.path.join(closed, "build")
    os.mkdir(bound_source)
    os.mkdir(bound_build)
    places = sorted([(source, bound_source), (build, bound_build)], key=lambda p: -len(p[0]))
    env = {name: moved(value, places) for name, value in os.environ.items()}
    env["VANTUSAV_E2E_ARTIFACTS"] = args.artifacts
    try:
        returncode, output = run_module(
            ["unshare", "--mount", "--propagation", "private", "sh", "-c", INSIDE, "sh",
             source, bound_source, build, bound_build,
             sys.executable, "-B", "-m", "unittest", "-v", args.module], env)
    finally:
        # Outside the namespace the places were never bound: only empty directories to remove.
        for path in (bound_source, bound_build, closed):
            os.rmdir(path)
    print(output)
    if returncode != 0:
        print(f"{args.module} failed from a checkout in a directory of mode "
              f"{CLOSED_DIR_MODE:o} (exit status {returncode})")
        return 1
    summary = [line for line in output.splitlines() if line.strip()][-1]
    if "skipped" in summary:
        print(f"{args.module} skipped tests ({summary}): some did not run as another user")
        return 1
    print(f"{args.module} passed from a checkout in a directory of mode {CLOSED_DIR_MODE:o}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
