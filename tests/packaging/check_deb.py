#!/usr/bin/env python3
"""Checks the Debian package file without installing it: its control fields and the files
it carries."""

import argparse
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

PACKAGE = "vantusav"
# The Qt and SDL libraries come from the linked libraries, the X plugin is named by hand.
REQUIRED_DEPENDENCIES = ("libqt6widgets6", "libsdl2-2.0-0", "libc6", "qt6-qpa-plugins")
# What a stripped Debian binary no longer has (dh_strip removes the same).
UNNEEDED_SECTIONS = (".symtab", ".strtab", ".comment", ".note")

ARGS = None  # set in main()
UNPACKED = None  # the package's files, unpacked once for all cases


def control_field(name):
    return subprocess.run(
        ["dpkg-deb", "-f", ARGS.deb, name], capture_output=True, text=True, check=True
    ).stdout.strip()


def dependency_names(depends):
    """Package names in a Depends field, alternatives included, without versions."""
    names = set()
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            if alternative.strip():
                names.add(alternative.split("(")[0].strip())
    return names


def elf_section_names(path):
    """Section names of a 64-bit little-endian ELF file."""
    data = path.read_bytes()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise ValueError(f"{path} is not a 64-bit little-endian ELF file")
    shoff = struct.unpack_from("<Q", data, 0x28)[0]
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)

    def header(index):
        name, _kind, _flags, _addr, offset, size = struct.unpack_from(
            "<IIQQQQ", data, shoff + index * shentsize
        )
        return name, offset, size

    _, names_at, names_size = header(shstrndx)
    names = data[names_at : names_at + names_size]
    result = []
    for index in range(shnum):
        start = header(index)[0]
        result.append(names[start : names.index(b"\0", start)].decode("ascii"))
    return result


class ControlFields(unittest.TestCase):
    def test_names_the_package_and_the_project_version(self):
        self.assertEqual(PACKAGE, control_field("Package"))
        self.assertEqual(ARGS.version, control_field("Version"))
        self.assertIn(control_field("Section"), ("x11", "misc"))

    def test_maintainer_is_a_name_without_an_address(self):
        maintainer = control_field("Maintainer")
        self.assertTrue(maintainer)
        self.assertNotRegex(maintainer, r"[@<>]")

    def test_depends_on_the_libraries_and_the_x_plugin(self):
        names = dependency_names(control_field("Depends"))
        for dependency in REQUIRED_DEPENDENCIES:
            with self.subTest(dependency=dependency):
                self.assertIn(dependency, names)


class Contents(unittest.TestCase):
    def test_executable_is_stripped(self):
        sections = elf_section_names(UNPACKED / "usr/bin" / PACKAGE)
        self.assertIn(".text", sections)
        for name in UNNEEDED_SECTIONS:
            with self.subTest(section=name):
                self.assertNotIn(name, sections)
        self.assertEqual([], [s for s in sections if s.startswith(".debug")])


def main():
    global ARGS, UNPACKED
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--deb", required=True)
    parser.add_argument("--version", required=True)
    ARGS, rest = parser.parse_known_args()
    with tempfile.TemporaryDirectory(prefix="vantusav-deb-") as scratch:
        UNPACKED = Path(scratch)
        subprocess.run(["dpkg-deb", "-x", ARGS.deb, scratch], check=True)
        program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
