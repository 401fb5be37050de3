"""--help and --version print and exit 0 without a display; other spellings keep their meaning
(see test_run_modes). --after-idle refuses a bad idle time, and a session without any idle time
to watch, in one line and with status 1 (test_after_idle runs it where there is one)."""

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
                         "xset s 600 && xss-lock -- vantusav /s &", '"Skelbin"  vantusav /s',
                         "  --after-idle SECONDS", "vantusav --after-idle 600 &"):
            self.assertIn(expected, text)
        self.assertEqual(left, [])

    def test_the_idle_watcher_refuses_a_bad_idle_time_in_one_line(self):
        for args, says in ((["--after-idle"], b"--after-idle needs the idle time in seconds"),
                           (["--after-idle", "0"], b'"0" is not a whole number of seconds'),
                           (["--after-idle", "10m", "/s"], b'"10m" is not a whole number')):
            with self.subTest(args=args):
                done, _, left = self.run_program(*args)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, b"")
                self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
                self.assertIn(says, done.stderr)
                self.assertEqual(left, [], "nothing is written: no lock, no settings")

    def test_the_idle_watcher_without_idle_time_to_watch_says_so_in_one_line(self):
        done, _, left = self.run_program("--after-idle", "5")
        self.assertEqual((done.returncode, done.stdout), (1, b""))
        self.assertEqual(done.stderr, b"vantusav: no idle time to watch: neither DISPLAY nor "
                         b"WAYLAND_DISPLAY is set\n")
        self.assertEqual(left, [])

    def test_a_failed_write_fails(self):
        with open("/dev/full", "wb") as full:
            done, _, _ = self.run_program("--version", stdout=full)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"No space left on device", done.stderr)


if __name__ == "__main__":
    unittest.main()
