#!/usr/bin/env python3
"""Installs the build into a scratch prefix as the README says (stripped) and checks what
lands there: every file in its place, the desktop entries, the icons, the man page and
xscreensaver's description well formed, and the program reachable from the hosts' hack
directory."""

import argparse
import gzip
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from elfsections import leftover_sections

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
EXECUTABLE = "vantusav"

EXPECTED_FILES = {
    "bin/vantusav",
    "share/vantusav/vorbel.wav",
    "share/vantusav/vantusav-after-idle.desktop",
    "share/applications/vantusav.desktop",
    "share/applications/screensavers/vantusav.desktop",
    "libexec/xscreensaver/vantusav",
    "share/man/man1/vantusav.1.gz",
    "share/xscreensaver/config/vantusav.xml",
    "share/doc/vantusav/copyright",
    "share/doc/vantusav/changelog.gz",
} | {f"share/icons/hicolor/{s}x{s}/apps/vantusav.png" for s in ICON_SIZES}

MAN_SECTIONS = (
    "NAME",
    "SYNOPSIS",
    "DESCRIPTION",
    "SETTINGS FILE",
    "FILES",
    "ENVIRONMENT",
    "EXIT STATUS",
    "STARTING AFTER IDLE TIME",
    "SIGNALS",
    "SEE ALSO",
)
# The variables the program reads; the man page must name each of them.
MAN_ENVIRONMENT = ("XDG_CONFIG_HOME", "HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY",
                   "XSCREENSAVER_WINDOW")

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
ELF_MAGIC = b"\x7fELF"

ARGS = None  # set in main()
PREFIX = None  # the scratch prefix, installed once for all cases


def install_into(prefix):
    result = subprocess.run(
        [ARGS.cmake, "--install", ARGS.build, "--prefix", str(prefix), "--strip"],
        capture_output=True,
        text=True,
    )
    if result.returncode != 0:
        raise RuntimeError(f"cmake --install failed:\n{result.stdout}{result.stderr}")


def installed_files(prefix):
    return {str(p.relative_to(prefix)) for p in prefix.rglob("*") if not p.is_dir()}


def read_desktop_entry(path):
    """The [Desktop Entry] group as a dict; raises on a duplicate key or a line outside a group."""
    groups = {}
    current = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = groups.setdefault(line[1:-1], {})
            continue
        if current is None or "=" not in line:
            raise ValueError(f"{path}:{number}: not a key=value line inside a group: {raw!r}")
        key, value = (part.strip() for part in line.split("=", 1))
        if key in current:
            raise ValueError(f"{path}:{number}: key {key} given twice")
        current[key] = value
    return groups


def png_size(path):
    data = path.read_bytes()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{path} is not a PNG file")
    length, kind = struct.unpack(">I4s", data[8:16])
    if kind != b"IHDR" or length != 13:
        raise ValueError(f"{path}: the first chunk is not IHDR")
    return struct.unpack(">II", data[16:24])


def settings_names_from_source():
    """The file name, section and keys as the program spells them."""
    header = Path(ARGS.source, "src/settings/Settings.h").read_text(encoding="utf-8")
    names = re.findall(r'inline constexpr char k\w*(?:Key|Section|FileName)\[\] = "([^"]+)";', header)
    if len(names) < 3:
        raise ValueError("found no settings names in Settings.h")
    return names


class InstallLayout(unittest.TestCase):
    def test_exactly_the_expected_files_are_installed(self):
        files = installed_files(PREFIX)
        expected = EXPECTED_FILES | {ARGS.qt_part, ARGS.idle_part, ARGS.core}
        self.assertEqual(set(), expected - files, "missing")
        self.assertEqual(set(), files - expected, "installed but not expected")

    def test_executable_its_parts_and_their_core_are_stripped(self):
        program = PREFIX / "bin" / EXECUTABLE
        self.assertTrue(program.stat().st_mode & 0o111, "not executable")
        # A shared object is loaded, not run: it goes without the executable bits.
        shared = (PREFIX / ARGS.qt_part, PREFIX / ARGS.idle_part, PREFIX / ARGS.core)
        for library in shared:
            self.assertFalse(library.stat().st_mode & 0o111, f"{library.name} marked executable")
        for binary in (program, *shared):
            with self.subTest(binary.name):
                self.assertEqual(ELF_MAGIC, binary.read_bytes()[:4])
                self.assertEqual([], leftover_sections(binary))

    def test_the_installed_start_and_parts_find_their_core(self):
        program = PREFIX / "bin" / EXECUTABLE
        run = subprocess.run([str(program), "--version"], capture_output=True, text=True)
        self.assertEqual((0, ""), (run.returncode, run.stderr))
        self.assertTrue(run.stdout.startswith(f"{EXECUTABLE} "), run.stdout)
        # The parts are loaded later, by the start: their own search paths must lead to the core.
        ldd = shutil.which("ldd")
        if ldd is None:
            self.skipTest("ldd not installed")
        for part in (ARGS.qt_part, ARGS.idle_part):
            with self.subTest(part):
                listed = subprocess.run([ldd, str(PREFIX / part)], capture_output=True,
                                        text=True, check=True).stdout
                core = [line for line in listed.splitlines() if Path(ARGS.core).name in line]
                self.assertEqual(1, len(core), listed)
                self.assertIn(str(PREFIX / ARGS.core), core[0])

    def test_default_sound_is_found_from_the_executable(self):
        # The program looks for bare sound names in ../share/vantusav beside its own directory.
        sound = PREFIX / "bin" / ".." / "share" / "vantusav" / "vorbel.wav"
        header = sound.read_bytes()[:12]
        self.assertEqual(b"RIFF", header[:4])
        self.assertEqual(b"WAVE", header[8:12])


class DesktopEntry(unittest.TestCase):
    def setUp(self):
        self.path = PREFIX / "share/applications/vantusav.desktop"
        self.groups = read_desktop_entry(self.path)

    def test_entry_opens_the_settings_dialog_as_skelbin(self):
        self.assertEqual("Desktop Entry", next(iter(self.groups)), "first group")
        entry = self.groups["Desktop Entry"]
        for key, value in (
            ("Type", "Application"),
            ("Name", "Skelbin"),
            ("Exec", f"{EXECUTABLE} /c"),
            ("Icon", EXECUTABLE),
            ("Terminal", "false"),
        ):
            with self.subTest(key=key):
                self.assertEqual(value, entry.get(key))
        self.assertTrue(entry.get("Comment"), "a Comment")
        self.assertIn("Settings", entry.get("Categories", "").split(";"))

    def test_program_and_icon_it_names_are_installed(self):
        entry = self.groups["Desktop Entry"]
        program = entry["Exec"].split()[0]
        self.assertTrue((PREFIX / "bin" / program).is_file(), program)
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = PREFIX / f"share/icons/hicolor/{size}x{size}/apps/{entry['Icon']}.png"
                self.assertTrue(icon.is_file(), icon)

    def test_desktop_file_validate_accepts_it(self):
        self.assertEqual((0, []), validator_findings(self.path))


def validator_findings(path):
    """desktop-file-validate's lines on the entry, each without the leading file name."""
    validator = shutil.which("desktop-file-validate")
    if validator is None:
        raise unittest.SkipTest("desktop-file-validate not installed (package desktop-file-utils)")
    result = subprocess.run([validator, str(path)], capture_output=True, text=True)
    lines = [line.removeprefix(f"{path}: ") for line in
             (result.stdout + result.stderr).splitlines() if line.strip()]
    return result.returncode, lines


class ScreensaverEntry(unittest.TestCase):
    """What mate-screensaver lists and runs: the entry in applications/screensavers, whose
    program it looks for in its own and xscreensaver's hack directories only."""

    def setUp(self):
        self.path = PREFIX / "share/applications/screensavers/vantusav.desktop"
        self.entry = read_desktop_entry(self.path)["Desktop Entry"]

    def test_entry_describes_the_saver_as_a_screensaver(self):
        for key, value in (("Type", "Application"), ("Name", "Skelbin"),
                           ("Exec", f"{EXECUTABLE} /s"), ("TryExec", EXECUTABLE),
                           ("Terminal", "false")):
            with self.subTest(key=key):
                self.assertEqual(value, self.entry.get(key))
        self.assertIn("Screensaver", self.entry.get("Categories", "").split(";"))
        self.assertTrue(self.entry.get("Comment"), "a Comment")

    def test_the_hack_directory_reaches_the_program_by_a_relative_link(self):
        program = self.entry["Exec"].split()[0]
        link = PREFIX / "libexec/xscreensaver" / program
        self.assertTrue(link.is_symlink(), f"{link} is not a link")
        target = link.readlink()
        # Relative, so that it holds in a staged install and in the package alike.
        self.assertFalse(target.is_absolute(), f"{link} -> {target}")
        self.assertEqual((PREFIX / "bin" / EXECUTABLE).resolve(), link.resolve())
        # The program finds its data from where the link leads, not from the hack directory.
        self.assertTrue((link.resolve().parent / ".." / "share/vantusav/vorbel.wav").is_file())

    def test_desktop_file_validate_has_only_the_category_hint(self):
        # Every saver's entry gets this hint: Screensaver is no main category of the menus,
        # and it is the category mate-screensaver looks for.
        code, findings = validator_findings(self.path)
        self.assertEqual(0, code, findings)
        self.assertEqual([], [f for f in findings if not (
            f.startswith("hint:") and "registered main category" in f)])


class AutostartEntry(unittest.TestCase):
    """The idle watcher's autostart entry: installed off (in share/vantusav, where no desktop
    starts it), and turned on by the README's one line, which copies it where desktops look."""

    def setUp(self):
        self.path = PREFIX / "share/vantusav/vantusav-after-idle.desktop"
        self.entry = read_desktop_entry(self.path)["Desktop Entry"]
        self.readme = Path(ARGS.source, "README.md").read_text(encoding="utf-8")

    def test_entry_runs_the_readme_line_of_the_idle_watcher(self):
        for key, value in (("Type", "Application"), ("TryExec", EXECUTABLE),
                           ("Terminal", "false"), ("NoDisplay", "true")):
            with self.subTest(key=key):
                self.assertEqual(value, self.entry.get(key))
        exec_line = self.entry.get("Exec", "")
        self.assertRegex(exec_line, rf"^{EXECUTABLE} --after-idle \d+$")
        self.assertIn(f"\n{exec_line} &", self.readme, "the README's line for GNOME")
        self.assertFalse(any(p.match("etc/xdg/autostart/*") for p in PREFIX.rglob("*")),
                         "an entry in the system's autostart directory starts it for everyone")

    def test_the_readme_line_copies_it_into_the_users_autostart_directory(self):
        line = re.search(r"^mkdir -p ~/.config/autostart && cp (\S+) ~/.config/autostart/$",
                         self.readme, re.M)
        self.assertIsNotNone(line, "no line that turns the autostart entry on")
        self.assertEqual("/usr/" + str(self.path.relative_to(PREFIX)), line.group(1))

    def test_desktop_file_validate_accepts_it(self):
        self.assertEqual((0, []), validator_findings(self.path))


class Icons(unittest.TestCase):
    def test_each_icon_is_a_png_of_its_directory_size(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = PREFIX / f"share/icons/hicolor/{size}x{size}/apps/vantusav.png"
                self.assertEqual((size, size), png_size(icon))


class CompressedDocuments(unittest.TestCase):
    def test_compressed_without_name_or_time_stamp(self):
        # gzip -n: header flags without FNAME, modification time 0; the same bytes every build.
        for name in ("share/man/man1/vantusav.1.gz", "share/doc/vantusav/changelog.gz"):
            with self.subTest(name=name):
                compressed = (PREFIX / name).read_bytes()
                flags = compressed[3]
                mtime = struct.unpack("<I", compressed[4:8])[0]
                self.assertEqual(0, flags & 0x08, "file name stored")
                self.assertEqual(0, mtime, "time stamp stored")
                self.assertTrue(gzip.decompress(compressed))


class ManPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.compressed = (PREFIX / "share/man/man1/vantusav.1.gz").read_bytes()
        cls.source = gzip.decompress(cls.compressed).decode("utf-8")

    def render(self, *options):
        return subprocess.run(
            ["groff", "-man", "-Tutf8", *options],
            input=self.source,
            capture_output=True,
            text=True,
        )

    def test_renders_without_warnings(self):
        result = self.render("-ww", "-z")
        self.assertEqual(0, result.returncode)
        self.assertEqual("", result.stderr)

    def test_has_every_section(self):
        headings = re.findall(r'^\.SH\s+"?([^"\n]+)"?\s*$', self.source, re.MULTILINE)
        self.assertEqual(list(MAN_SECTIONS), headings)

    def test_title_carries_the_program_version(self):
        version = re.search(
            r"project\(vantusav VERSION ([0-9.]+)",
            Path(ARGS.source, "CMakeLists.txt").read_text(encoding="utf-8"),
        ).group(1)
        title = self.source.splitlines()[0]
        self.assertRegex(title, r"^\.TH VANTUSAV 1 ")
        self.assertIn(f'"vantusav {version}"', title)

    def test_names_the_settings_and_variables_the_program_uses(self):
        # Plain text without bold or underline, on lines long enough that nothing is hyphenated.
        text = self.render("-P-cbou", "-rLL=10000n").stdout
        text = re.sub(r"\s+", " ", text)
        for name in settings_names_from_source() + list(MAN_ENVIRONMENT):
            with self.subTest(name=name):
                self.assertTrue(name in text, f"{name!r} not in the rendered man page")

    def test_whatis_entry_parses(self):
        lexgrog = shutil.which("lexgrog")
        if lexgrog is None:
            self.skipTest("lexgrog not installed (package man-db)")
        result = subprocess.run(
            [lexgrog, str(PREFIX / "share/man/man1/vantusav.1.gz")], capture_output=True, text=True
        )
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertRegex(result.stdout, r'"vantusav - \S')


def read_dep5(path):
    """The paragraphs of a machine-readable copyright file, as lists of (field, value); a
    continuation line's leading space is dropped and a lone "." stands for an empty line."""
    paragraphs = []
    fields = []
    for raw in path.read_text(encoding="utf-8").splitlines() + [""]:
        if not raw.strip():
            if fields:
                paragraphs.append(fields)
            fields = []
        elif raw[0] in " \t":
            if not fields:
                raise ValueError(f"{path}: continuation line without a field: {raw!r}")
            line = raw[1:]
            field, value = fields[-1]
            fields[-1] = (field, value + "\n" + ("" if line == "." else line))
        else:
            field, _, value = raw.partition(":")
            fields.append((field, value.strip()))
    return [dict(p) for p in paragraphs]


class Copyright(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.paragraphs = read_dep5(PREFIX / "share/doc/vantusav/copyright")
        cls.licence = Path(ARGS.source, "LICENSE").read_text(encoding="utf-8")

    def test_is_machine_readable_with_every_file_under_the_licence(self):
        header, files = self.paragraphs[0], self.paragraphs[1]
        self.assertEqual(
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", header["Format"]
        )
        self.assertEqual("vantusav", header["Upstream-Name"])
        self.assertEqual("*", files["Files"])
        self.assertEqual("Expat", files["License"])

    def test_names_the_holders_and_the_text_of_license(self):
        holders = re.search(r"^Copyright \(c\) (.+)$", self.licence, re.MULTILINE).group(1)
        self.assertEqual(holders, self.paragraphs[1]["Copyright"])
        self.assertTrue(self.licence.startswith("MIT License\n"))
        [text] = [p["License"] for p in self.paragraphs if "Files" not in p and "License" in p]
        name, _, body = text.partition("\n")
        self.assertEqual("Expat", name)
        self.assertEqual(self.licence[self.licence.index("Permission is hereby") :].strip(), body)


class XscreensaverDescription(unittest.TestCase):
    def test_describes_the_saver_under_its_executable_name(self):
        root = ElementTree.parse(PREFIX / "share/xscreensaver/config/vantusav.xml").getroot()
        self.assertEqual("screensaver", root.tag)
        # xscreensaver-settings finds this file by the executable's name.
        self.assertEqual(EXECUTABLE, root.get("name"))
        self.assertTrue((PREFIX / "bin" / root.get("name")).is_file())
        self.assertEqual("Skelbin", root.get("_label"))
        self.assertEqual(["/s"], [c.get("arg") for c in root.findall("command")])
        description = root.find("_description")
        self.assertIsNotNone(description)
        self.assertTrue(description.text.strip())


def main():
    global ARGS, PREFIX
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--qt-part", required=True, help="where the part on Qt is installed")
    parser.add_argument("--idle-part", required=True,
                        help="where the idle watcher's part is installed")
    parser.add_argument("--core", required=True, help="where the core of them all is installed")
    ARGS, rest = parser.parse_known_args()
    with tempfile.TemporaryDirectory(prefix="vantusav-install-") as scratch:
        PREFIX = Path(scratch) / "prefix"
        install_into(PREFIX)
        program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
