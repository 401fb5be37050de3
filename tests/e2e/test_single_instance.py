"""One saver per display: a later start ends at once, silently, and a killed one blocks nothing.
The display holds the lock (the X server itself; in a Wayland session the compositor's private
directory), so that every start meets it, in whatever network namespace it runs and whatever
directories come and go, and another user, who cannot use the display, cannot keep the saver
out. The X servers here let in only clients with their cookie, as a desktop's does."""

import errno
import json
import os
import shutil
import subprocess
import time
import unittest

import children
from instancelock import wayland_lock_file, x_lock_owner
from program import Program
from unprivileged import Unprivileged
from wayland import WaylandTest
from xharness import WINDOW_SECONDS, E2ETest, settings_text, wait_until

SECOND_START_SECONDS = 10
# How long a refused start is watched for a window of its own (it should have none at all).
AFTERMATH_SECONDS = 1.0
SIMULTANEOUS_ROUNDS = 3
# Starts let go at the same instant; every other one in a network namespace of its own.
MANY_STARTS = {"X": 50, "Wayland": 20}
MANY_STARTS_SECONDS = 30
PRIVATE_DIR_MODE = 0o700
OPEN_DIR_MODE = 0o777
SQUATTER_SECONDS = 10
# The squatter's interpreter: Debian's, which every user may run (the tests' own may lie in a
# directory closed to others).
SYSTEM_PYTHON = "/usr/bin/python3"
# Where a compositor's socket lay: a file that answers nobody.
GONE_COMPOSITOR = "wayland-0"

# Holds every name the lock has ever used in the abstract socket namespace, and tries the
# display and the lock file as a user without the display's cookie; says what it got as one
# line of JSON, and keeps it all until its standard input closes.
SQUATTER = r"""
import ctypes, fcntl, json, os, socket, sys

names, lock_file = json.loads(sys.argv[1]), sys.argv[2]
held, report = [], {"uid": os.geteuid(), "bound": []}
for name in names:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind("\0" + name)
    s.listen(1)
    held.append(s)
    report["bound"].append(name)
xcb = ctypes.CDLL("libxcb.so.1")
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
report["x"] = "refused" if xcb.xcb_connection_has_error(xcb.xcb_connect(None, None)) else "in"
try:
    fd = os.open(lock_file, os.O_RDONLY | os.O_CREAT, 0o600)
    fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    report["lock file"] = "held"
except OSError as error:
    report["lock file"] = error.strerror
print(json.dumps(report), flush=True)
sys.stdin.read()
"""


def in_a_network_of_its_own(spawn):
    """`spawn` that starts the program in a network namespace of its own, as sandboxing tools
    run programs (the same process: unshare execs); the user namespace makes it possible
    without root."""
    return lambda args, **kwargs: spawn(["unshare", "--net", "--map-root-user", *args], **kwargs)


class Gate:
    """Starts that wait for one another: each is held before its exec until open() lets all of
    them go at once."""

    def __init__(self):
        self._read, self._write = os.pipe()

    def spawn(self, spawn):
        # bash, for a descriptor above 9; the end of the pipe reads as the gate opening.
        wait = f'read -r _ <&{self._read}; exec {self._read}<&-; exec "$@"'
        return lambda args, **kwargs: spawn(["bash", "-c", wait, "gate", *args],
                                            pass_fds=(self._read,), **kwargs)

    def open(self):
        os.close(self._read)
        os.close(self._write)


class ManyStarts:
    """Shared by the X and the Wayland runs: the class gives start(*args, spawn=...) taking a
    spawn function of the form children.spawn has, and assert_one_saver_shows(program)."""

    KIND = ""

    def assert_many_starts_at_once_leave_one_saver(self, base_spawn):
        # Each start plays its start cue into a file of its own: only a start that runs opens
        # the sound device.
        self.home.write_settings(settings_text(Start_Sound="yes"))
        gate = Gate()
        starts = []
        try:
            for i in range(MANY_STARTS[self.KIND]):
                spawn = gate.spawn(base_spawn)
                if i % 2:
                    spawn = in_a_network_of_its_own(spawn)
                starts.append(self.start("/s", spawn=spawn,
                                         audio_file=self.home.file(f"start{i}.raw")))
        finally:
            gate.open()
        wait_until(lambda: sum(p.running() for p in starts) <= 1, MANY_STARTS_SECONDS,
                   lambda: f"all but one of {len(starts)} starts to end; "
                   f"{sum(p.running() for p in starts)} still run")
        time.sleep(AFTERMATH_SECONDS)
        running = [p for p in starts if p.running()]
        self.assertEqual(len(running), 1, "exactly one saver runs")
        self.assert_one_saver_shows(running[0])
        for ended in starts:
            if ended is not running[0]:
                self.assertEqual(ended.wait(0), 0, ended.describe())
                self.assertFalse(os.path.exists(ended.audio_file),
                                 f"a start that ended opened the sound device: {ended.args}")


class SingleInstance(ManyStarts, E2ETest):
    WITH_COOKIE = True
    KIND = "X"

    def assert_one_saver_shows(self, program):
        self.wait_for_window(program)
        self.assertEqual(len(self.app_windows()), 1)

    def test_second_start_ends_at_once_without_window_or_start_cue(self):
        self.home.write_settings(settings_text(Start_Sound="yes"))
        first = self.start("/c")
        self.wait_for_window(first)

        audio = self.home.file("second.raw")
        second = self.start("/s", audio_file=audio)
        self.assert_exits(second, 0, timeout=SECOND_START_SECONDS)
        time.sleep(AFTERMATH_SECONDS)
        self.assertFalse(os.path.exists(audio), "the second start opened the sound device")
        self.assertEqual(len(self.app_windows()), 1, "only the first instance's window")
        self.assertEqual(len(self.windows_of(first)), 1)
        self.assertTrue(first.running(), first.describe())

    def test_a_start_in_a_network_namespace_of_its_own_ends_at_once(self):
        self.home.write_settings(settings_text(Start_Sound="yes"))
        first = self.start("/s")
        self.wait_for_window(first)
        audio = self.home.file("second.raw")
        second = self.start("/s", spawn=in_a_network_of_its_own(children.spawn),
                            audio_file=audio)
        self.assert_exits(second, 0, timeout=SECOND_START_SECONDS)
        time.sleep(AFTERMATH_SECONDS)
        self.assertFalse(os.path.exists(audio), "the second start opened the sound device")
        self.assertEqual(len(self.app_windows()), 1, "only the first instance's window")
        self.assertTrue(first.running(), first.describe())
        self.assertEqual(second.output(), ("", ""))

    def assert_exactly_one_of_two_runs(self):
        with self.started() as one, self.started() as other:
            pair = (one, other)
            wait_until(lambda: sum(p.running() for p in pair) <= 1, SECOND_START_SECONDS,
                       "one of two simultaneous starts to end")
            ended = [p for p in pair if not p.running()]
            self.assertEqual(len(ended), 1, "exactly one of the two ends")
            self.assertEqual(ended[0].wait(0), 0, ended[0].describe())
            survivor = next(p for p in pair if p.running())
            self.wait_for_window(survivor)
            time.sleep(AFTERMATH_SECONDS)
            self.assertTrue(survivor.running(), survivor.describe())
            self.assertEqual(len(self.app_windows()), 1)
            return survivor

    def test_simultaneous_starts_leave_exactly_one_running(self):
        for round_ in range(SIMULTANEOUS_ROUNDS):
            with self.subTest(round=round_):
                self.assert_exactly_one_of_two_runs()

    def test_many_starts_at_once_in_any_network_namespace_leave_one_saver(self):
        self.assert_many_starts_at_once_leave_one_saver(children.spawn)

    def test_a_start_after_kill_9_of_the_running_instance_runs(self):
        first = self.start("/c")
        self.wait_for_window(first)
        owner = x_lock_owner(self.x)
        self.assertNotEqual(owner, 0, "the running instance holds no lock on the server")
        first.kill9()
        wait_until(lambda: not self.app_windows(), WINDOW_SECONDS, "the killed window to go")
        wait_until(lambda: x_lock_owner(self.x) == 0, WINDOW_SECONDS,
                   "the server to let the lock go")

        second = self.start("/c")
        self.wait_for_window(second)
        time.sleep(AFTERMATH_SECONDS)
        self.assertTrue(second.running(), second.describe())


class SingleInstanceBesideASquatter(E2ETest):
    """Another user on the machine (the unprivileged one, the saver running as the tests' own)
    holds every name the lock ever used and tries the lock's places, without the display's
    cookie: the saver starts all the same, and still only once."""

    WITH_COOKIE = True

    def setUp(self):
        super().setUp()
        self.runner = Unprivileged()
        if self.runner.user is None:
            self.skipTest("needs root, to be another user than the saver's")

    def squat(self, env):
        uid = os.geteuid()
        names = [f"vantusav-{uid}-x:{self.x.display}",
                 f"vantusav-{uid}-wayland:{self.home.runtime}/{GONE_COMPOSITOR}",
                 f"vantusav-{uid}"]
        lock_file = wayland_lock_file(self.home.runtime, GONE_COMPOSITOR)
        squatter = self.runner.spawn(
            [SYSTEM_PYTHON, "-c", SQUATTER, json.dumps(names), lock_file],
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": "/nonexistent",
                 **env},
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(children.stop, squatter)
        self.addCleanup(squatter.stdin.close)
        self.addCleanup(squatter.stdout.close)
        line = squatter.stdout.readline()
        if not line:
            self.fail(f"the squatter ended with {squatter.wait(SQUATTER_SECONDS)}")
        report = json.loads(line)
        # What the test stands on: the names are held by another user, who cannot reach the
        # display nor the user's runtime directory.
        self.assertEqual(report["uid"], self.runner.uid)
        self.assertEqual(report["bound"], names)
        self.assertEqual(report["x"], "refused")
        self.assertEqual(report["lock file"], os.strerror(errno.EACCES))
        return squatter

    def test_another_user_who_squats_every_name_cannot_keep_the_saver_out(self):
        # A compositor's socket as a crashed one leaves it: the start names that display too.
        open(os.path.join(self.home.runtime, GONE_COMPOSITOR), "w").close()
        env = {"WAYLAND_DISPLAY": GONE_COMPOSITOR}
        self.squat({"DISPLAY": self.x.display, **env})

        saver = self.start("/s", env=env)
        self.wait_for_window(saver)
        time.sleep(AFTERMATH_SECONDS)
        self.assertTrue(saver.running(), saver.describe())
        self.assertEqual(saver.output(), ("", ""))

        second = self.start("/s", env=env)
        self.assert_exits(second, 0, timeout=SECOND_START_SECONDS)
        self.assertEqual(len(self.app_windows()), 1, "only the first instance's window")


class SingleInstanceBesideAnotherUser(E2ETest):
    """The saver runs as an unprivileged user when the tests run as root, so that the test
    itself can be the other user: one who made a directory the saver might have used."""

    WITH_COOKIE = True

    def setUp(self):
        super().setUp()
        self.runner = Unprivileged()
        self.addCleanup(self.runner.close)
        self.uid = self.runner.uid
        # The server's cookie where that user can read it.
        self.authority = self.home.file("xauthority")
        shutil.copy(self.x.authority, self.authority)
        self.runner.give(self.home.path)
        self.addCleanup(self.runner.collect_sanitizer_reports, self.home)

    def need_another_user(self):
        if self.runner.user is None:
            self.skipTest("needs root, to be another user than the saver's")

    def start(self, *args, env=None):
        env = {**self.runner.sanitizer_env(self.home), "XAUTHORITY": self.authority,
               **(env or {})}
        program = Program(self.runner.copy(self.config.executable), args, self.home, self.x.display,
                          extra_env=env, spawn=self.runner.spawn)
        self.addCleanup(self._finish, program)
        return program

    def assert_second_start_ends(self, first, env):
        with self.started("/s", env=env) as second:
            self.assert_exits(second, 0, timeout=SECOND_START_SECONDS)
            time.sleep(AFTERMATH_SECONDS)
            self.assertTrue(first.running(), first.describe())
            self.assertEqual(len(self.app_windows()), 1, "only the first instance's window")

    def test_directories_that_come_or_go_after_the_first_start_let_no_second_run(self):
        temp_place = os.path.join(self.home.tmp, f"vantusav-{self.uid}")
        late_runtime = self.home.file("runtime-made-later")

        def squat_temp_place():
            # Another user's, open to all: no place for this user's lock.
            os.mkdir(temp_place)
            os.chmod(temp_place, OPEN_DIR_MODE)

        def make_runtime():
            # Qt makes a missing runtime directory itself; here it is made where it did not.
            if not os.path.isdir(late_runtime):
                os.mkdir(late_runtime, PRIVATE_DIR_MODE)
                self.runner.give(late_runtime)

        cases = {
            "the temporary directory's place of another user goes":
                (True, {"XDG_RUNTIME_DIR": None}, squat_temp_place,
                 lambda: os.rmdir(temp_place)),
            "the runtime directory named appears":
                (False, {"XDG_RUNTIME_DIR": late_runtime}, lambda: None, make_runtime),
        }
        for what, (other_user, env, before, after) in cases.items():
            with self.subTest(what):
                if other_user:
                    self.need_another_user()
                before()
                with self.started("/s", env=env) as first:
                    self.wait_for_window(first)
                    after()
                    self.assert_second_start_ends(first, env)
                wait_until(lambda: not self.app_windows(), WINDOW_SECONDS,
                           "the savers' windows to go")


class SingleInstanceInAWaylandSession(ManyStarts, WaylandTest):
    KIND = "Wayland"

    def start(self, *args, spawn=None, env=None, audio_file=None):
        """As WaylandTest.start, with `spawn` in place of the session's own."""
        self.session.give(self.home.path)
        program = Program(self.executable, args, self.home, None, audio_file=audio_file,
                          extra_env=self.program_env(env), spawn=spawn or self.session.spawn)
        self.addCleanup(self._finish, program)
        return program

    def assert_one_saver_shows(self, program):
        self.wait_for_sprite()
        self.assert_still_saving(program)

    def test_a_start_in_a_network_namespace_of_its_own_ends_at_once(self):
        self.home.write_settings(settings_text(Start_Sound="yes"))
        first = self.start("/s")
        self.wait_for_sprite()
        audio = self.home.file("second.raw")
        second = self.start("/s", spawn=in_a_network_of_its_own(self.session.spawn),
                            audio_file=audio)
        self.assert_exits(second, 0, timeout=SECOND_START_SECONDS)
        time.sleep(AFTERMATH_SECONDS)
        self.assertFalse(os.path.exists(audio), "the second start opened the sound device")
        self.assert_still_saving(first)
        self.assertEqual(second.output(), ("", ""))

    def test_many_starts_at_once_in_any_network_namespace_leave_one_saver(self):
        self.assert_many_starts_at_once_leave_one_saver(self.session.spawn)

    def test_a_start_that_names_both_displays_holds_both(self):
        """As in a Wayland session with Xwayland: here the X server sway runs in stands for
        it. A later start that knows only one of the two still ends."""
        self.home.write_settings(settings_text(Start_Sound="yes"))
        first = self.start("/s", env={"DISPLAY": self.x.display})
        self.wait_for_sprite()
        cases = {
            "only the X display": {"DISPLAY": self.x.display, "WAYLAND_DISPLAY": None},
            "only the compositor": {},
        }
        for what, env in cases.items():
            with self.subTest(what):
                audio = self.home.file(f"{len(env)}.raw")
                later = self.start("/s", env=env, audio_file=audio)
                self.assert_exits(later, 0, timeout=SECOND_START_SECONDS)
                self.assertFalse(os.path.exists(audio), "a later start opened the sound device")
                self.assertEqual(later.output(), ("", ""))
        self.assert_still_saving(first)


if __name__ == "__main__":
    unittest.main()
