"""The end-to-end harness: one X server per test class, vantusav started on it as a user would,
and what the tests read back (windows, properties, screenshots, settings, sound).

Environment: VANTUSAV_EXE (the built program, required), VANTUSAV_ASSETS (the pictures; the
repository's assets/ by default), VANTUSAV_E2E_ARTIFACTS (where screenshots and logs of a
failed test go; a temporary directory by default), VANTUSAV_E2E_CURSOR_IMAGE,
VANTUSAV_E2E_HOST_WINDOW and VANTUSAV_E2E_RIVAL_WINDOW (the small X clients built beside the
tests, for the tests that need them).
"""

import contextlib
import os
import re
import subprocess
import tempfile
import unittest

import audio
import children
import xwindows
from pictures import Pictures
from pngfile import write_png
from program import DEFAULT_SOUND_FILE, Program, UserHome
from waiting import wait_until
from xserver import XServer

APP_CLASS = "vantusav"
WINDOW_TITLE = "Skelbin Screen Saver 1.00"
DIALOG_POSITION = (202, 106)
DIALOG_CLIENT_SIZE = (431, 269)
LOGO_POSITION = (196, 0)
SPRITE_POSITION = (0, 0)
# Controls of the dialog as client x, y, width, height.
BUTTON_CLOSE = (176, 240, 81, 25)
SCROLL_BAR = (136, 200, 149, 17)
ARROW_INSET = 5  # from the scroll bar's right end: inside its right arrow button
CHECK_BOX_START = (340, 200, 89, 21)
CHECK_BOX_BOUNCE = (340, 224, 89, 21)
CHECK_BOX_END = (340, 248, 89, 21)
BUTTON_START_FILE = (312, 200, 25, 21)
BUTTON_BOUNCE_FILE = (312, 224, 25, 21)
BUTTON_END_FILE = (312, 248, 25, 21)
SETTINGS_SECTION = "VANTU SKELBIN SCREEN SAVER"
# What "Save && Close" writes when nothing was stored and nothing was changed.
DEFAULT_SETTINGS = {
    "speed": "6",
    "start sound": "no",
    "bounce sound": "no",
    "end sound": "no",
    "start sound file": DEFAULT_SOUND_FILE,
    "bounce sound file": DEFAULT_SOUND_FILE,
    "end sound file": DEFAULT_SOUND_FILE,
}

# A cue as heard against its wave: loudness per block, and how far the lengths may differ (the
# conversion to the device's rate may smear the edges a little).
ENVELOPE_BLOCK_SECONDS = 0.05
MIN_ENVELOPE_CORRELATION = 0.9
LENGTH_MARGIN_SECONDS = 0.05

WINDOW_SECONDS = 15  # from start to a drawn window, on a loaded machine
EXIT_SECONDS = 15
FOCUS_SECONDS = 10
DEFAULT_SCREEN = (800, 600)


def _required_env(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set; run the end-to-end tests through ctest")
    return value


class Config:
    def __init__(self):
        self.executable = os.path.abspath(_required_env("VANTUSAV_EXE"))
        if not os.access(self.executable, os.X_OK):
            raise RuntimeError(f"VANTUSAV_EXE={self.executable} is not an executable")
        here = os.path.dirname(os.path.abspath(__file__))
        self.assets = os.environ.get("VANTUSAV_ASSETS") or os.path.join(here, "..", "..", "assets")
        self.artifacts = os.environ.get("VANTUSAV_E2E_ARTIFACTS") or tempfile.mkdtemp(
            prefix="vantusav-e2e-")
        os.makedirs(self.artifacts, exist_ok=True)

    @staticmethod
    def helper(variable):
        """The path of a helper program the build made; an error (not a skip) without it."""
        path = os.environ.get(variable)
        if not path or not os.access(path, os.X_OK):
            raise RuntimeError(f"{variable}={path!r} is not an executable: the helper was not "
                               "built (scripts/setup.sh installs what it needs)")
        return path

    @property
    def sound_beside_executable(self):
        return os.path.join(os.path.dirname(self.executable), DEFAULT_SOUND_FILE)


def settings_text(**values):
    """A settings file with our section; keyword names use _ for spaces: End_Sound="yes"."""
    lines = [f"[{SETTINGS_SECTION}]"] + [f"{k.replace('_', ' ')}={v}" for k, v in values.items()]
    return "\n".join(lines) + "\n"


class ProgramRuns:
    """What a test class does with the runs of the program it starts: each ends with its test,
    and a failed test leaves a screenshot and the program's output. The class starts programs
    with start() and takes screenshots with screenshot()."""

    @contextlib.contextmanager
    def started(self, *args, **kwargs):
        """A run that ends with the block, so that cases in one test do not meet the lock."""
        program = self.start(*args, **kwargs)
        try:
            yield program
        except BaseException:
            self.save_screenshot("failed-" + "-".join(args))
            print(f"\n{self.id()}: {program.describe()}")
            raise
        finally:
            program.stop()

    def _finish(self, program):
        if not self._passing():
            self.save_screenshot("failed")
            print(f"\n{self.id()}: {program.describe()}")
        program.stop()

    def _passing(self):
        # The result lists this test (or one of its subtests) once something in it failed.
        result = getattr(getattr(self, "_outcome", None), "result", None)
        failed = getattr(result, "failures", []) + getattr(result, "errors", [])
        return not any(getattr(test, "test_case", test) is self for test, _ in failed)

    def assert_exits(self, program, code=0, timeout=EXIT_SECONDS):
        try:
            returned = program.wait(timeout)
        except subprocess.TimeoutExpired:
            self.fail(f"still running after {timeout} s: {program.describe()}")
        self.assertEqual(returned, code, program.describe())

    def assert_heard(self, capture, wave):
        """The capture holds the wave's sound, whole and once; returns the comparison."""
        heard = audio.compare_with_wave(capture, wave, ENVELOPE_BLOCK_SECONDS)
        self.assertIsNotNone(heard.span, "nothing but silence was played")
        self.assertAlmostEqual(heard.seconds, heard.wave_seconds, delta=LENGTH_MARGIN_SECONDS,
                               msg=f"{heard.seconds:.3f} s heard of a {heard.wave_seconds:.3f} s "
                               "wave")
        self.assertGreater(heard.envelope_correlation, MIN_ENVELOPE_CORRELATION,
                           "envelope differs: wave {} heard {}".format(*heard.envelopes))
        return heard

    def save_screenshot(self, label, image=None):
        image = image or self.screenshot()
        name = re.sub(r"[^A-Za-z0-9_.-]+", "_", f"{self.id()}.{label}") + ".png"
        path = os.path.join(self.config.artifacts, name)
        write_png(path, image)
        print(f"\nscreenshot saved: {path}")
        return path



class E2ETest(ProgramRuns, unittest.TestCase):
    WITH_WM = False
    SCREEN = DEFAULT_SCREEN
    # The server lets in only clients with its cookie (the program gets XAUTHORITY).
    WITH_COOKIE = False

    @classmethod
    def setUpClass(cls):
        cls.config = Config()
        cls.pictures = Pictures(cls.config.assets)
        log_dir = os.path.join(cls.config.artifacts, cls.__name__)
        os.makedirs(log_dir, exist_ok=True)
        cls.x = XServer(cls.SCREEN[0], cls.SCREEN[1], log_dir, with_wm=cls.WITH_WM,
                        cookie=cls.WITH_COOKIE)
        cls.addClassCleanup(cls.x.close)
        cls.x.start()

    def setUp(self):
        self.home = UserHome()
        self.addCleanup(self.home.cleanup)
        # Out of the way of the window, so no tool tip or hover shows in a screenshot.
        xwindows.move_pointer(self.x, self.SCREEN[0] - 1, self.SCREEN[1] - 1)

    # ---- Starting and ending the program

    def start(self, *args, home=None, audio_file=None, env=None, spawn=children.spawn):
        """Starts the program; `env` adds to (or replaces) its environment."""
        env = {**self.x_authority_env(), **(env or {})}
        program = Program(self.config.executable, args, home or self.home, self.x.display,
                          audio_file=audio_file, extra_env=env, spawn=spawn)
        self.addCleanup(self._finish, program)
        return program

    def x_authority_env(self):
        """XAUTHORITY for a client of the server, when the server wants a cookie."""
        return {"XAUTHORITY": self.x.authority} if self.x.authority else {}

    def start_client(self, *args, stdout=subprocess.DEVNULL):
        """Another X client on this server (a window of some other program), ended with the
        test."""
        client = children.spawn(list(args), env=self.x.env(), stdin=subprocess.DEVNULL,
                                stdout=stdout, stderr=subprocess.DEVNULL)
        self.addCleanup(children.stop, client)
        return client

    # ---- Windows

    def app_windows(self):
        return xwindows.viewable_windows(self.x, APP_CLASS)

    def windows_of(self, program):
        return [w for w in self.app_windows()
                if xwindows.prop_numbers(self.x, w, "_NET_WM_PID") == (program.pid,)]

    def wait_for_window(self, program, timeout=WINDOW_SECONDS):
        """The program's one viewable window, once it has one."""

        def found():
            if not program.running():
                self.fail(f"ended before showing a window: {program.describe()}")
            return self.windows_of(program)

        windows = wait_until(found, timeout, f"a window of {program.describe()}")
        self.assertEqual(len(windows), 1, f"expected one window, got {windows}")
        return windows[0]

    # ---- Pictures on the screen

    def screenshot(self):
        return xwindows.screenshot(self.x)

    def client_area(self, window, shot=None):
        shot = shot or self.screenshot()
        return shot.crop(window.x, window.y, window.width, window.height)

    def wait_for_pictures(self, window, expected, timeout=WINDOW_SECONDS):
        """Waits until every (picture, (x, y)) in `expected` shows exactly at x, y of the client."""
        last = {}

        def all_shown():
            client = self.client_area(window)
            last["client"] = client
            return all(client.crop(x, y, p.width, p.height) == p for p, (x, y) in expected)

        try:
            wait_until(all_shown, timeout, "the pictures to be drawn")
        except AssertionError:
            client = last["client"]
            report = [f"{p.width}x{p.height} at {x},{y}: "
                      f"{client.crop(x, y, p.width, p.height).differing_pixels(p)} pixels differ"
                      for p, (x, y) in expected]
            self.save_screenshot("client", client)
            raise AssertionError("pictures not shown exactly: " + "; ".join(report)) from None

    def client_point(self, window, cx, cy):
        return window.x + cx, window.y + cy

    def click_client(self, window, cx, cy):
        xwindows.click(self.x, *self.client_point(window, cx, cy))

    def click_control(self, window, bounds):
        """Clicks the middle of a control given as client (x, y, width, height)."""
        x, y, w, h = bounds
        self.click_client(window, x + w // 2, y + h // 2)

    def click_right_arrow(self, window):
        x, y, w, h = SCROLL_BAR
        self.click_client(window, x + w - ARROW_INSET, y + h // 2)

    def has_focus(self, window):
        # Without a window manager the focus may be "the window under the pointer", which
        # xdotool cannot name.
        done = self.x.run(["xdotool", "getwindowfocus"], check=False)
        return done.returncode == 0 and done.stdout.strip() == str(window.id)

    def wait_for_focus(self, program):
        """The program's one window, once it has the keyboard focus."""
        window = self.wait_for_window(program)
        wait_until(lambda: self.has_focus(window), FOCUS_SECONDS, "the dialog to get the focus")
        return window
