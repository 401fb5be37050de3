"""Without a display to connect to, every mode says so in one line and ends with exit code 1,
instead of Qt's abort; the settings file is not touched."""

import os
import unittest

from program import Program, UserHome
from xharness import EXIT_SECONDS, Config, settings_text

MODES = (("/s",), ("/c",), ())
NO_SUCH_DISPLAY = ":4093"  # no server listens there
NO_SUCH_COMPOSITOR = "vantusav-no-such-compositor"
EXPECTED_START = "vantusav: cannot connect to a display"


class NoDisplay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.config = Config()

    def run_without_display(self, args, display=None, env=None):
        home = UserHome()
        self.addCleanup(home.cleanup)
        home.write_settings(settings_text(Speed="10"))
        before = home.read_settings()
        program = Program(self.config.executable, args, home, display, extra_env=env)
        self.addCleanup(program.stop)
        code = program.wait(EXIT_SECONDS)
        out, err = program.output()
        self.assertEqual(home.read_settings(), before)
        self.assertEqual(os.listdir(home.config), ["ZELBRANT.INI"])
        return code, out, err

    def assert_one_line(self, code, out, err, *mentions):
        self.assertEqual(code, 1, err)
        self.assertEqual(out, "")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith(EXPECTED_START), lines[0])
        for text in mentions:
            self.assertIn(text, lines[0])

    def test_every_mode_ends_with_one_line_when_nothing_is_set(self):
        for args in MODES:
            with self.subTest(args=" ".join(args) or "(none)"):
                code, out, err = self.run_without_display(args)
                self.assert_one_line(code, out, err, "DISPLAY", "WAYLAND_DISPLAY")

    def test_a_display_or_compositor_that_does_not_answer_is_named(self):
        cases = [
            ("X display", NO_SUCH_DISPLAY, {}, (NO_SUCH_DISPLAY,)),
            ("Wayland compositor", None, {"WAYLAND_DISPLAY": NO_SUCH_COMPOSITOR},
             (NO_SUCH_COMPOSITOR,)),
            ("both", NO_SUCH_DISPLAY, {"WAYLAND_DISPLAY": NO_SUCH_COMPOSITOR},
             (NO_SUCH_DISPLAY, NO_SUCH_COMPOSITOR)),
            ("Qt's X platform asked for", None, {"QT_QPA_PLATFORM": "xcb"}, ("xcb",)),
        ]
        for label, display, env, mentions in cases:
            with self.subTest(label):
                code, out, err = self.run_without_display(("/s",), display, env)
                self.assert_one_line(code, out, err, *mentions)


if __name__ == "__main__":
    unittest.main()
