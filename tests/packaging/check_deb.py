#!/usr/bin/env python3
"""Checks the Debian package file without installing it: its control fields, the files it
carries, and what lintian says of it."""

import argparse
import gzip
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from elfsections import leftover_sections

PACKAGE = "vantusav"
# The Qt and Wayland libraries come from the linked libraries; the platform plugins and SDL's
# library, loaded at run time, are named by hand.
REQUIRED_DEPENDENCIES = ("libqt6widgets6", "libsdl2-2.0-0", "libc6", "qt6-qpa-plugins",
                         "qt6-wayland", "libwayland-client0", "libdbus-1-3",
                         "libxcb-screensaver0")

# lintian fails the check on errors, warnings and information alike; the few findings that
# are not ours to mend are overridden in the package itself, each with its reason, and an
# override that is no longer needed is itself reported.
LINTIAN_FAIL_ON = "error,warning,info"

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
    def test_executable_its_parts_and_their_core_are_stripped(self):
        for binary in (UNPACKED / "usr/bin" / PACKAGE, UNPACKED / "usr" / ARGS.qt_part,
                       UNPACKED / "usr" / ARGS.idle_part, UNPACKED / "usr" / ARGS.core):
            with self.subTest(binary.name):
                self.assertEqual([], leftover_sections(binary))

    def test_the_saver_hosts_find_the_saver_where_they_look_on_debian(self):
        # mate-screensaver and xsecurelock's xscreensaver module run only programs in
        # /usr/libexec/xscreensaver on Debian 12; mate-screensaver lists this entry.
        link = UNPACKED / "usr/libexec/xscreensaver" / PACKAGE
        self.assertTrue(link.is_symlink(), link)
        self.assertEqual(Path("../../bin") / PACKAGE, link.readlink())
        entry = UNPACKED / "usr/share/applications/screensavers" / f"{PACKAGE}.desktop"
        self.assertIn("Categories=Screensaver;", entry.read_text(encoding="utf-8").splitlines())


class DebianChangelog(unittest.TestCase):
    def test_parses_and_names_this_version_first(self):
        compressed = (UNPACKED / "usr/share/doc" / PACKAGE / "changelog.gz").read_bytes()
        with tempfile.NamedTemporaryFile("wb", suffix=".changelog") as plain:
            plain.write(gzip.decompress(compressed))
            plain.flush()
            parsed = subprocess.run(
                ["dpkg-parsechangelog", "-l", plain.name],
                capture_output=True,
                text=True,
                check=True,
            ).stdout
        fields = dict(re.findall(r"^(Source|Version|Distribution): (.*)$", parsed, re.MULTILINE))
        self.assertEqual(PACKAGE, fields.get("Source"))
        self.assertEqual(ARGS.version, fields.get("Version"))
        self.assertTrue(fields.get("Distribution"))


class Lintian(unittest.TestCase):
    def test_reports_nothing_that_is_not_overridden(self):
        lintian = shutil.which("lintian")
        if lintian is None:
            self.skipTest("lintian not installed (package lintian)")
        result = subprocess.run(
            [
                lintian,
                "--fail-on", LINTIAN_FAIL_ON,
                "--display-info",
                "--pedantic",
                "--tag-display-limit", "0",
                ARGS.deb,
            ],
            capture_output=True,
            text=True,
        )
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[A-Z]: ", line)]
        print("lintian:", "\n".join(tags) or "no tags", file=sys.stderr)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertEqual([], [t for t in tags if t[0] in "EWI"])


def main():
    global ARGS, UNPACKED
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--deb", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--qt-part", required=True, help="where the part on Qt is installed")
    parser.add_argument("--idle-part", required=True,
                        help="where the idle watcher's part is installed")
    parser.add_argument("--core", required=True, help="where the core of them all is installed")
    ARGS, rest = parser.parse_known_args()
    with tempfile.TemporaryDirectory(prefix="vantusav-deb-") as scratch:
        UNPACKED = Path(scratch)
        subprocess.run(["dpkg-deb", "-x", ARGS.deb, scratch], check=True)
        program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
