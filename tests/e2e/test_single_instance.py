"""One instance at a time: a later start ends at once, silently, and a killed one blocks nothing."""

import os
import time
import unittest

from xharness import WINDOW_SECONDS, E2ETest, settings_text, wait_until

SECOND_START_SECONDS = 10
# How long a refused start is watched for a window of its own (it should have none at all).
AFTERMATH_SECONDS = 1.0
SIMULTANEOUS_ROUNDS = 3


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

    def test_a_lock_name_that_is_no_file_of_ours_still_lets_one_run(self):
        # The lock then goes to the run's own temporary directory ($TMPDIR/vantusav-UID).
        lock = os.path.join(self.home.runtime, "vantusav.lock")
        target = self.home.file("elsewhere")
        spoilers = {
            "link to a file": lambda: (open(target, "wb").close(), os.symlink(target, lock)),
            "dangling link": lambda: os.symlink(target, lock),
            "directory": lambda: os.mkdir(lock),
        }
        for what, spoil in spoilers.items():
            with self.subTest(what):
                spoil()
                survivor = self.assert_exactly_one_of_two_runs()
                self.assertTrue(os.path.islink(lock) or os.path.isdir(lock))
                if what == "dangling link":
                    self.assertFalse(os.path.exists(target), "the link was followed")
                _, err = survivor.output()
                self.assertEqual(err, "", "the lock was had elsewhere: nothing to say")
                self.assertTrue(os.path.isdir(
                    os.path.join(self.home.tmp, f"vantusav-{os.geteuid()}")), "the lock's place")
                for path in (lock, target):
                    if os.path.isdir(path) and not os.path.islink(path):
                        os.rmdir(path)
                    elif os.path.lexists(path):
                        os.remove(path)

    def test_a_start_after_kill_9_of_the_running_instance_runs(self):
        first = self.start("/c")
        self.wait_for_window(first)
        first.kill9()
        wait_until(lambda: not self.app_windows(), WINDOW_SECONDS, "the killed window to go")

        second = self.start("/c")
        self.wait_for_window(second)
        time.sleep(AFTERMATH_SECONDS)
        self.assertTrue(second.running(), second.describe())


if __name__ == "__main__":
    unittest.main()
