"""--help and --version print and exit 0 without a display; other spellings keep their meaning
(see test_run_modes)."""

import os
import subprocess
import tempfile
import unittest

from program import SETTINGS_FILE
from xharness import Config

RUN_SECONDS = 10


class InfoOptions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.config = Config()

    def run_program(self, *args, stdout=subprocess.PIPE):
        with tempfile.TemporaryDirectory(prefix="vantusav-info-") as home:
            # No display of any kind, and a home of its own.
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
                   "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "cfg"),
                   "XDG_RUNTIME_DIR": home}
            done = subprocess.run([self.config.executable, *args], env=env, cwd=home,
                                  stdin=subprocess.DEVNULL, stdout=stdout,
                                  stderr=subprocess.PIPE, timeout=RUN_SECONDS)
            return done, home, sorted(os.listdir(home))

    def test_version(self):
        done, _, left = self.run_program("--version")
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (0, b"vantusav 1.00\n", b""))
        self.assertEqual(left, [], "nothing is written: no lock, no settings")

    def test_help_names_the_modes_the_settings_file_and_the_idle_starters(self):
        done, home, left = self.run_program("--help", "/s")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        text = done.stdout.decode()
        for expected in ("Usage: vantusav", "  /s ", "  /c ",
                         os.path.join(home, "cfg", SETTINGS_FILE),
                         'xautolock -time 10 -locker "vantusav /s" &',
                         "xset s 600 && xss-lock -- vantusav /s &", '"Skelbin"  vantusav /s'):
            self.assertIn(expected, text)
        self.assertEqual(left, [])

    def test_a_failed_write_fails(self):
        with open("/dev/full", "wb") as full:
            done, _, _ = self.run_program("--version", stdout=full)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"No space left on device", done.stderr)


if __name__ == "__main__":
    unittest.main()
