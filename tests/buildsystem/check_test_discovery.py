#!/usr/bin/env python3
"""Checks that building never runs a test binary, and that ctest still lists every test.

    check_test_discovery.py --build DIR --ctest CTEST --ninja NINJA BINARY...

BINARY are the GoogleTest executables of the build. Fails when a build command names one of
them other than as the output of its link step (the build would run it, as a listing of its
tests after linking does), or when ctest does not list exactly the tests each binary has.
Exit status 77 (skipped) when the build was not made by Ninja, whose commands this reads.
"""

import argparse
import json
import os
import re
import subprocess
import sys

SKIPPED = 77
# Parts of a command line a path can hide in: "-D NAME=/path", "'quoted'", "a;b".
TOKEN_SEPARATORS = re.compile(r"[\s'\"=;]+")
# Characters of a command shown on each side of the binary it runs.
SHOWN_CONTEXT_CHARS = 120


def build_commands(ninja, build):
    listing = subprocess.run([ninja, "-C", build, "-t", "commands"], check=True,
                             capture_output=True, text=True)
    return listing.stdout.splitlines()


def runs_of_binaries(command, binaries, build):
    """(binary, as the command spells it) for each binary it names other than as "-o BINARY"."""
    named = []
    previous = ""
    for token in TOKEN_SEPARATORS.split(command):
        if token:
            path = os.path.normpath(os.path.join(build, token))
            if path in binaries and previous != "-o":
                named.append((path, token))
            previous = token
    return named


def context(command, spelled):
    at = command.find(spelled)
    begin = max(0, at - SHOWN_CONTEXT_CHARS)
    return "..." + command[begin:at + len(spelled) + SHOWN_CONTEXT_CHARS] + "..."


def listed_by_ctest(ctest, build):
    """{binary: number of tests} over the tests ctest lists that run a GoogleTest filter."""
    shown = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                           capture_output=True, text=True)
    counts = {}
    for test in json.loads(shown.stdout)["tests"]:
        command = test.get("command") or []
        if any(arg.startswith("--gtest_filter=") for arg in command[1:]):
            binary = os.path.normpath(command[0])
            counts[binary] = counts.get(binary, 0) + 1
        elif test["name"].endswith("_NOT_BUILT"):
            counts.setdefault("not built", 0)
            counts["not built"] += 1
    return counts


def tests_in(binary):
    listing = subprocess.run([binary, "--gtest_list_tests"], check=True, capture_output=True,
                             text=True)
    # "Suite." lines, then one indented line per test.
    return sum(1 for line in listing.stdout.splitlines() if line.startswith("  "))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--ctest", required=True)
    parser.add_argument("--ninja", required=True)
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    binaries = {os.path.normpath(binary) for binary in args.binaries}

    if not os.path.exists(os.path.join(build, "build.ninja")):
        print("skipped: the build was not made by Ninja")
        return SKIPPED

    failures = []
    for command in build_commands(args.ninja, build):
        for binary, spelled in runs_of_binaries(command, binaries, build):
            failures.append(f"the build runs {binary}: {context(command, spelled)}")

    listed = listed_by_ctest(args.ctest, build)
    if listed.get("not built"):
        failures.append(f"ctest lists {listed['not built']} binaries as not built")
    for binary in sorted(binaries):
        expected = tests_in(binary)
        found = listed.get(binary, 0)
        if expected == 0 or found != expected:
            failures.append(f"{binary} has {expected} tests, ctest lists {found}")
        else:
            print(f"{os.path.basename(binary)}: {found} tests listed")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
