"""The base of the saver host tests: the package's files laid over /usr (installed.py), a
private Xvfb with one or more monitors, and a user whose session runs the host the way a
desktop does. The hosts run as `nobody` when the tests run as root (xscreensaver runs no saver
for root), each with a home of its own; what the program they start shows is read back from
screenshots of each monitor."""

import os
import shutil
import signal
import subprocess
import time

import children
import installed
import randr
import xwindows
from program import UserHome
from saver import BARE_ROOT_RGB, SaverTest
from spritefinder import SpriteError
from unprivileged import REPORTS, UNPRIVILEGED_USER, Unprivileged, relocated_sanitizer_env
from waiting import wait_until

SHARED_DIR_MODE = 0o755
HOST_START_SECONDS = 20
SAVER_SECONDS = 20  # from asking the host to a turning box, fades included
END_SECONDS = 10
PANE_SECONDS = 30  # a settings dialog's start and its pane's first picture
SAMPLES = 10
SAMPLE_GAP_SECONDS = 0.25
# Two monitors side by side on the one screen, as xrandr --setmonitor makes them.
TWO_MONITORS = ((0, 0, 512, 768), (512, 0, 512, 768))
SANITIZER_MARKERS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:")


def has_sanitizer_report(path):
    with open(path, "rb") as f:
        text = f.read()
    return any(marker in text for marker in SANITIZER_MARKERS)


class HostTest(SaverTest):
    MONITORS = None  # None: the screen's one monitor

    @classmethod
    def setUpClass(cls):
        installed.install()
        super().setUpClass()
        if cls.MONITORS:
            randr.set_monitors(cls.x, cls.MONITORS)
        cls.log_dir = os.path.join(cls.config.artifacts, cls.__name__)

    def setUp(self):
        super().setUp()
        self.runner = Unprivileged()
        self.addCleanup(self.runner.close)
        self.user = self.runner.user
        self.host_home = UserHome()
        self.addCleanup(self.host_home.cleanup)
        os.chmod(self.host_home.path, SHARED_DIR_MODE)
        self._report_dirs = set()
        # The hosts' logs of this test start empty: an earlier run's are of no use here.
        prefix = f"{self._testMethodName}."
        for name in os.listdir(self.log_dir) if os.path.isdir(self.log_dir) else ():
            if name.startswith(prefix) and name.endswith(".log"):
                os.remove(os.path.join(self.log_dir, name))
        # Cleanups run last first: the savers end, then their reports are handed on.
        self.addCleanup(self.hand_on_sanitizer_reports)
        self.addCleanup(self.kill_leftover_savers)

    # ---- The session

    def monitors(self):
        return list(self.MONITORS or ((0, 0, self.x.width, self.x.height),))

    def session_env(self, **extra):
        home = self.host_home
        env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LANG": "C.UTF-8", "HOME": home.path,
               "XDG_CONFIG_HOME": home.config, "XDG_RUNTIME_DIR": home.runtime,
               "TMPDIR": home.tmp, "DISPLAY": self.x.display, "SDL_AUDIODRIVER": "dummy",
               "USER": UNPRIVILEGED_USER if self.user else os.environ.get("USER", "root")}
        env.update(self.sanitizer_env())
        env.update(extra)
        return env

    def sanitizer_env(self):
        """A sanitizer build's options for the savers the hosts start: reports go to a directory
        of the session's user, from where the test's end hands them on to where the test run
        looks; suppression files are read from the user's copies of them."""
        return relocated_sanitizer_env(os.path.join(self.host_home.path, REPORTS),
                                       self._report_dirs, copy_in=self.runner.copy)

    def hand_on_sanitizer_reports(self):
        reports = os.path.join(self.host_home.path, REPORTS)
        found = [os.path.join(reports, n) for n in os.listdir(reports)] \
            if os.path.isdir(reports) else []
        # A host that gives its savers an environment of its own (mate-screensaver) drops the
        # options: their reports then land in the host's output, which is this test's log.
        prefix = f"{self._testMethodName}."
        for name in os.listdir(self.log_dir) if os.path.isdir(self.log_dir) else ():
            path = os.path.join(self.log_dir, name)
            if name.startswith(prefix) and has_sanitizer_report(path):
                found.append(path)
        for path in found:
            for target in self._report_dirs:
                shutil.copy(path, os.path.join(target, "host." + os.path.basename(path)))

    def write_home_file(self, name, text):
        path = os.path.join(self.host_home.path, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def give_home(self):
        """The home, with what the test wrote into it, to the session's user."""
        self.runner.give(self.host_home.path)

    def spawn(self, args, env=None, log=None, stdout=None):
        """A process of the session, as its user, ended with the test."""
        env = env or self.session_env()
        self.give_home()  # with what session_env() made there
        os.makedirs(self.log_dir, exist_ok=True)
        name = log or os.path.basename(args[0])
        with open(os.path.join(self.log_dir, f"{self._testMethodName}.{name}.log"), "ab") as out:
            process = self.runner.spawn(list(args), env=env, stdin=subprocess.DEVNULL,
                                        stdout=stdout if stdout is not None else out,
                                        stderr=out, cwd=self.host_home.path,
                                        start_new_session=True)
        self.addCleanup(self.stop_group, process)
        return process

    def run_in_session(self, args, env=None, timeout=HOST_START_SECONDS, check=True):
        """The command's output; None when it failed and `check` is off."""
        process = self.spawn(args, env=env, stdout=subprocess.PIPE)
        out, _ = process.communicate(timeout=timeout)
        if process.returncode != 0:
            if check:
                self.fail(f"{' '.join(args)} failed with {process.returncode}")
            return None
        return out.decode("utf-8", "replace")

    @staticmethod
    def stop_group(process):
        """The process and whatever it started in its group."""
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        children.stop(process)
        for stream in (process.stdout, process.stderr):
            if stream is not None:
                stream.close()

    def savers(self):
        return installed.savers_on(self.x.display)

    def kill_leftover_savers(self):
        for pid in self.savers():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    # ---- What shows

    def pane_saver(self):
        """(pid, window id) of a saver that draws into a host's window, once one runs."""
        for pid in self.savers():
            window = installed.environment_of(pid).get("XSCREENSAVER_WINDOW")
            if window:
                return pid, int(window, 0)
        return None

    def pane_core(self, pane_id):
        """What is not black in a host's window: (x, y, width, height) or None."""
        geometry = xwindows.viewable_geometry(self.x, xwindows.by_id(pane_id))
        if geometry is None:
            return None
        return self.screenshot().crop(*geometry).non_black_bounds()

    def wait_for_moving_box_in_pane(self, timeout=PANE_SECONDS):
        """The pid of the saver in a settings dialog's preview pane, once the box moves there."""
        pid, pane = wait_until(self.pane_saver, timeout, "a saver in the preview pane")
        first = wait_until(lambda: self.pane_core(pane), timeout, "the box in the pane")
        wait_until(lambda: self.pane_core(pane) not in (None, first), timeout,
                   "the box in the pane to move")
        return pid

    def sprite_on(self, rect, shot=None):
        """The sprite on one monitor of a screenshot; None while that monitor is plain black."""
        shot = shot or self.screenshot()
        return self.finder.find(shot.crop(*rect))

    def wait_for_sprite_on_every_monitor(self, timeout=SAVER_SECONDS):
        last = {"problem": "nothing but black"}

        def shown():
            shot = self.screenshot()
            try:
                found = [self.sprite_on(rect, shot) for rect in self.monitors()]
            except SpriteError as e:
                last["problem"], last["shot"] = str(e), shot
                return None
            if None in found:
                last["problem"], last["shot"] = f"a monitor plain black: {found}", shot
                return None
            return found

        try:
            return wait_until(shown, timeout, "the box on every monitor")
        except AssertionError:
            if "shot" in last:
                self.save_screenshot("no-box", last["shot"])
            raise AssertionError(f"after {timeout} s: {last['problem']}") from None

    def assert_turns_and_drifts_on_every_monitor(self):
        """Samples each monitor: always exactly the box, in more than one view and place."""
        sightings = [[] for _ in self.monitors()]
        for _ in range(SAMPLES):
            time.sleep(SAMPLE_GAP_SECONDS)
            shot = self.screenshot()
            for seen, rect in zip(sightings, self.monitors()):
                try:
                    sprite = self.sprite_on(rect, shot)
                except SpriteError:
                    self.save_screenshot("not-the-box", shot)
                    raise
                self.assertIsNotNone(sprite, f"the box vanished from the monitor at {rect}")
                seen.append(sprite)
        for seen, rect in zip(sightings, self.monitors()):
            self.assertGreater(len({s.view for s in seen}), 1, f"no turning at {rect}")
            self.assertGreater(len({(s.x, s.y) for s in seen}), 1, f"no drifting at {rect}")

    def wait_for_savers(self, count, timeout=SAVER_SECONDS):
        """The pids, once exactly `count` savers run."""
        def counted():
            pids = self.savers()
            return pids if len(pids) == count else None

        return wait_until(counted, timeout, lambda: f"{count} savers running: {self.savers()}")

    def assert_savers_end(self, timeout=END_SECONDS):
        wait_until(lambda: not self.savers(), timeout,
                   lambda: f"every saver to end; still running: {self.savers()}")

    def assert_screen_uncovered(self, timeout=END_SECONDS):
        wait_until(lambda: self.screenshot().is_uniform(BARE_ROOT_RGB), timeout,
                   "the bare screen to show again")
