#!/usr/bin/env python3
"""Checks that the program's start loads nothing of Qt nor of the idle watcher's, that its
parts (on Qt, the idle watcher's) are libraries that offer only their entries, and that what
they use with the start is in the process once: in the core they share, and in none of them.

    check_start_libraries.py --readelf READELF --start vantusav --part vantusav-qt.so \
        --core libvantusav-core.so --entry-header src/app/QtProgramEntry.h \
        --idle-part vantusav-idle.so --idle-entry-header src/app/IdlePartEntry.h

The start puts black over the outputs before it loads the part: a library of Qt's needed by the
start itself would be loaded and bound before main, and the black would wait for it; so would
D-Bus's, which the idle watcher alone needs."""

import argparse
import re
import subprocess
import sys
import unittest

# Qt's libraries, what only Qt's part needs (sound, key maps), and what only the idle watcher's
# part needs (D-Bus, the X screen-saver extension).
NOT_IN_START = re.compile(r"^lib(Qt6\w*|SDL2[\w-]*|xkbcommon|dbus-1|xcb-screensaver)\.so")
ARGS = None


def needed(path):
    out = subprocess.run([ARGS.readelf, "--dynamic", "--wide", path], capture_output=True,
                         text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def defined_functions(path):
    out = subprocess.run([ARGS.readelf, "--dyn-syms", "--wide", path], capture_output=True,
                         text=True, check=True).stdout
    names = []
    for line in out.splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) >= 8 and fields[3] == "FUNC" and fields[6] != "UND":
            names.append(fields[7].split("@")[0])
    return names


def symbols(path, table):
    """(binding, name) of each function and variable `path` defines in `table` (--syms or
    --dyn-syms)."""
    out = subprocess.run([ARGS.readelf, table, "--wide", path], capture_output=True, text=True,
                         check=True).stdout
    found = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 8 and fields[3] in ("FUNC", "OBJECT") and fields[6] != "UND":
            found.add((fields[4], fields[7].split("@")[0]))
    return found


class StartLibraries(unittest.TestCase):
    def test_the_start_needs_no_library_of_qt_nor_of_the_idle_watcher(self):
        # The core is loaded with the start.
        libraries = needed(ARGS.start) + needed(ARGS.core)
        self.assertIn("libwayland-client.so.0", libraries)  # the check can see what it needs
        self.assertEqual([], [n for n in libraries if NOT_IN_START.match(n)])

    def test_the_part_needs_qt_and_offers_only_its_entry(self):
        self.assertIn("libQt6Widgets.so.6", needed(ARGS.part))
        own = [n for n in defined_functions(ARGS.part) if not n.startswith("_")]
        self.assertEqual([ARGS.entry], own)

    def test_the_idle_part_needs_d_bus_and_no_qt_and_offers_only_its_entry(self):
        libraries = needed(ARGS.idle_part)
        self.assertIn("libdbus-1.so.3", libraries)
        self.assertEqual([], [n for n in libraries if n.startswith("libQt6")])
        own = [n for n in defined_functions(ARGS.idle_part) if not n.startswith("_")]
        self.assertEqual([ARGS.idle_entry], own)

    def test_the_core_keeps_the_stand_ins_for_sdl_inside(self):
        self.assertEqual([], [n for n in defined_functions(ARGS.core) if n.startswith("SDL_")])

    def test_what_both_use_is_in_the_core_alone(self):
        core = {name for binding, name in symbols(ARGS.core, "--dyn-syms") if binding == "GLOBAL"}
        self.assertTrue(any("SetCommandLine" in name for name in core))  # the check sees it
        for side in (ARGS.start, ARGS.part, ARGS.idle_part):
            with self.subTest(side):
                # Inline functions and templates (weak) may be made anywhere; nothing else may
                # be made twice, least of all a global.
                own = {name for binding, name in symbols(side, "--syms") if binding != "WEAK"}
                self.assertEqual([], sorted(own & core))


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("--readelf", "--start", "--part", "--core", "--entry-header", "--idle-part",
                 "--idle-entry-header"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    with open(ARGS.entry_header, encoding="utf-8") as header:
        ARGS.entry = re.search(r'kQtProgramEntryName\[\] = "(\w+)"', header.read()).group(1)
    with open(ARGS.idle_entry_header, encoding="utf-8") as header:
        ARGS.idle_entry = re.search(r'kIdlePartEntryName\[\] = "(\w+)"', header.read()).group(1)
    program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
