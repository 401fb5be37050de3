"""One instance at a time: a later start ends at once, silently, and a killed one blocks nothing;
the lock is the same for every start of the session, whatever directories come and go, and a
name another user holds keeps the saver out instead of letting two run."""

import os
import socket
import time
import unittest

from program import Program
from unprivileged import Unprivileged
from xharness import WINDOW_SECONDS, E2ETest, settings_text, wait_until

SECOND_START_SECONDS = 10
# How long a refused start is watched for a window of its own (it should have none at all).
AFTERMATH_SECONDS = 1.0
SIMULTANEOUS_ROUNDS = 3
PRIVATE_DIR_MODE = 0o700
OPEN_DIR_MODE = 0o777


class SingleInstance(E2ETest):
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

    def test_a_start_after_kill_9_of_the_running_instance_runs(self):
        first = self.start("/c")
        self.wait_for_window(first)
        first.kill9()
        wait_until(lambda: not self.app_windows(), WINDOW_SECONDS, "the killed window to go")

        second = self.start("/c")
        self.wait_for_window(second)
        time.sleep(AFTERMATH_SECONDS)
        self.assertTrue(second.running(), second.describe())


class SingleInstanceBesideAnotherUser(E2ETest):
    """The saver runs as an unprivileged user when the tests run as root, so that the test
    itself can be the other user: one who made a directory, or holds a name, the saver might
    have used."""

    def setUp(self):
        super().setUp()
        self.runner = Unprivileged()
        self.addCleanup(self.runner.close)
        self.uid = self.runner.uid
        self.runner.give(self.home.path)
        self.addCleanup(self.runner.collect_sanitizer_reports, self.home)

    def need_another_user(self):
        if self.runner.user is None:
            self.skipTest("needs root, to be another user than the saver's")

    def start(self, *args, env=None):
        env = {**self.runner.sanitizer_env(self.home), **(env or {})}
        program = Program(self.runner.copy(self.config.executable), args, self.home,
                          self.x.display, extra_env=env, spawn=self.runner.spawn)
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

    def test_a_name_another_user_holds_keeps_the_saver_out_until_it_is_let_go(self):
        self.need_another_user()
        squatter = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(squatter.close)
        name = f"vantusav-{self.uid}-x:{self.x.display}"
        squatter.bind("\0" + name)
        squatter.listen(1)

        refused = self.start("/s")
        self.assert_exits(refused, 0, timeout=SECOND_START_SECONDS)
        self.assertEqual(self.app_windows(), [])
        _, err = refused.output()
        self.assertIn(f"@{name} is held by another user (uid {os.geteuid()})", err)
        self.assertEqual(err.count("\n"), 1, err)

        squatter.close()
        runs = self.start("/s")
        self.wait_for_window(runs)
        time.sleep(AFTERMATH_SECONDS)
        self.assertTrue(runs.running(), runs.describe())
        self.assertEqual(runs.output()[1], "")


if __name__ == "__main__":
    unittest.main()
