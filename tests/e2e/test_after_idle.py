"""The program as its own idle watcher (`vantusav --after-idle SECONDS`), run with the README's
line for each desktop, the idle time cut short: under GNOME's compositor (mutter nested, its
idle monitor on the session's private bus), in sway (KDE's idle protocol, which sway 1.7
offers), in kwin (which offers ext-idle-notify-v1 too), and on an X server (the screen-saver
extension). Each time: nothing at once, the saver after the idle time, a key ends it, the next
idle period starts it again, and SIGTERM ends the watcher and its saver with nothing left. An
inhibitor held keeps the saver off until it goes, while the watcher sleeps (a few wake-ups an
idle time at most): GNOME's session manager (a stand-in on the private bus, holding a video
player's), the compositor's idle inhibitor on a window, and on X a player's resets of the
server's screen saver. In weston, which offers no idle time, the watcher says so and ends."""

import os
import select
import signal
import subprocess
import time
import unittest

import xwindows
from children import children_of
from cpuload import wakeups
from kwinsession import KWinSession
from muttersession import MutterSession
from recipes import AFTER_IDLE_LINE, readme_line
from saver import SaverTest
from wayland import shows_desktop
from waylandsession import WaylandSession
from windowedchecks import KeyWindow, KeyWindowTest, WindowedTest
from westonsession import WestonSession
from xharness import EXIT_SECONDS, wait_until

IDLE_SECONDS = 2
IDLE_START_SECONDS = 20
GONE_SECONDS = 10
# How long an inhibited session stays without a saver in the test: several idle times.
INHIBITED_SECONDS = 4 * IDLE_SECONDS
# A watcher that sleeps until its source wakes it wakes a few times an idle time at most (on X,
# once for each look at the idle time, with its reply); one that looked every tenth of a second
# would wake ten times as often.
MOST_WAKEUPS = 4 * INHIBITED_SECONDS // IDLE_SECONDS
# The saver's end cue may hold it this long once told to end, and the watcher waits for it.
TERM_SECONDS = 15 + EXIT_SECONDS
STANDIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sessionmanager_standin.py")
SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's, with python3-dbus and python3-gi
STANDIN_SECONDS = 20
PIPE_READ_BYTES = 4096


def readme_after_idle_args():
    """The README's line for GNOME as the program's arguments, with the test's idle time."""
    found = readme_line(AFTER_IDLE_LINE, "vantusav --after-idle")
    command = found.group(1).replace(f"--after-idle {found.group(2)}",
                                     f"--after-idle {IDLE_SECONDS}")
    return command.split()[1:]


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read().decode("utf-8", "replace")
    except OSError:
        return False
    return stat[stat.rindex(")") + 2:].split()[0] != "Z"


class AfterIdleChecks:
    """What every desktop's watcher must do. The class gives start_watcher(), wait_for_sprite()
    (the saver's box on black), uncovered() (the desktop shows), press_key() and
    hold_inhibitor() (a context in which an inhibitor is held, giving its release)."""

    def the_saver_of(self, watcher):
        """The one saver the watcher runs, once there is one: its pid."""
        def one():
            savers = children_of(watcher.pid)
            self.assertLessEqual(len(savers), 1, f"more than one saver: {savers}")
            return next(iter(savers), None)

        pid = wait_until(one, GONE_SECONDS, "the watcher's saver")
        self.assertTrue(children_of(watcher.pid)[pid].endswith(" /s"), children_of(watcher.pid))
        return pid

    def wait_covered(self):
        """The box on black: the saver has its surfaces and the keyboard, not just black."""
        self.wait_for_sprite(timeout=IDLE_START_SECONDS)

    def wait_uncovered(self, what):
        wait_until(self.uncovered, GONE_SECONDS, what)

    def start_watcher_after_input(self):
        """The idle time counts from the last input, not from the watcher's start: a user who
        has just typed the line."""
        self.press_key()
        return self.start_watcher()

    def test_idle_starts_the_saver_a_key_ends_it_and_sigterm_ends_both(self):
        watcher = self.start_watcher_after_input()
        self.assertTrue(self.uncovered(), "the saver came at once")
        for _ in range(2):
            self.wait_covered()
            saver = self.the_saver_of(watcher)
            self.press_key()
            self.wait_uncovered("the saver to end on a key")
            wait_until(lambda: not alive(saver), GONE_SECONDS, "the saver's process to end")
            self.assertTrue(watcher.running(), watcher.describe())
        # The next idle period starts it once more; SIGTERM then ends both.
        self.wait_covered()
        saver = self.the_saver_of(watcher)
        watcher.send_signal(signal.SIGTERM)
        self.assert_exits(watcher, 0, timeout=TERM_SECONDS)
        self.assertFalse(alive(saver), "the saver outlived its watcher")
        self.wait_uncovered("the desktop once the watcher has ended")

    def test_an_inhibitor_held_keeps_the_saver_from_starting_and_the_watcher_asleep(self):
        with self.hold_inhibitor() as release:
            watcher = self.start_watcher_after_input()
            # Once it has found its source and begun to wait.
            time.sleep(IDLE_SECONDS / 2)
            woken = wakeups(watcher.pid)
            deadline = time.monotonic() + INHIBITED_SECONDS
            while time.monotonic() < deadline:
                self.assertEqual({}, children_of(watcher.pid), "a saver while inhibited")
                time.sleep(IDLE_SECONDS / 4)
            self.assertTrue(self.uncovered(), "the screen was covered while inhibited")
            self.assertLessEqual(wakeups(watcher.pid) - woken, MOST_WAKEUPS,
                                 "the watcher does not sleep while it waits")
            release()
            # Without it, idle time starts the saver (the check above could fail).
            self.wait_covered()
            self.the_saver_of(watcher)


class XAfterIdle(AfterIdleChecks, SaverTest):
    def start_watcher(self):
        self.home.write_settings("")
        return self.start(*readme_after_idle_args())

    def uncovered(self):
        return self.screenshot().non_black_bounds() == (0, 0, self.x.width, self.x.height)

    def press_key(self):
        xwindows.keys(self.x, "a")

    def hold_inhibitor(self):
        return XResets(self)


class XResets:
    """A video player's keeping the X screen saver off: the server's screen saver reset every
    half idle time (as SDL and mpv do, and `xdg-screensaver reset`)."""

    def __init__(self, test):
        self.test = test
        self.process = None

    def __enter__(self):
        period = IDLE_SECONDS / 4
        self.process = subprocess.Popen(
            ["sh", "-c", f"while :; do xset s reset; sleep {period}; done"], env=self.test.x.env(),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        return self.release

    def release(self):
        if self.process is not None:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait()
            self.process = None

    def __exit__(self, *exc):
        self.release()


class SwayAfterIdle(AfterIdleChecks, KeyWindowTest):
    SESSION = WaylandSession

    def start_watcher(self):
        self.home.write_settings("")
        self.session.give(self.home.path)
        return self.start(*readme_after_idle_args())

    def uncovered(self):
        return shows_desktop(self.screenshot())

    def press_key(self):
        xwindows.keys(self.x, "a")

    def hold_inhibitor(self):
        return WaylandInhibitor(self)


class WaylandInhibitor:
    """A window that holds the compositor's idle inhibitor (zwp_idle_inhibitor_v1) while it is
    open, as a video player's does."""

    def __init__(self, test):
        self.test = test
        self.window = None

    def __enter__(self):
        session = self.test.session
        log = os.path.join(session.root, f"inhibiting-window-{time.monotonic_ns()}.log")
        self.window = KeyWindow(session, self.test.key_window_executable, log, inhibit_idle=True)
        wait_until(lambda: "shown" in self.window.lines(), GONE_SECONDS, "the window to show")
        return self.release

    def release(self):
        if self.window is not None:
            self.window.stop()
            self.window = None

    def __exit__(self, *exc):
        self.release()


class KWinAfterIdle(AfterIdleChecks, WindowedTest):
    SESSION = KWinSession

    def setUp(self):
        super().setUp()
        # kwin's desktop is plain black without Plasma: a window on it shows what is covered.
        self.desktop_window = self.open_key_window()

    def start_watcher(self):
        self.home.write_settings("")
        self.session.give(self.home.path)
        return self.start(*readme_after_idle_args(), env={"XDG_SESSION_TYPE": "wayland"})

    def uncovered(self):
        return self.shows_desktop(self.screenshot())

    def press_key(self):
        xwindows.keys(self.x, "a")

    def hold_inhibitor(self):
        return WaylandInhibitor(self)


class MutterAfterIdle(AfterIdleChecks, WindowedTest):
    SESSION = MutterSession

    def start_watcher(self):
        self.home.write_settings("")
        self.session.give(self.home.path)
        return self.start(*readme_after_idle_args(), env={
            "DBUS_SESSION_BUS_ADDRESS": self.session.session_bus_address,
            "XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "wayland"})

    def uncovered(self):
        return self.shows_desktop(self.screenshot())

    def press_key(self):
        xwindows.keys(self.x, "a")

    def hold_inhibitor(self):
        return GnomeInhibitor(self)


class GnomeInhibitor:
    """The session manager's stand-in on the session's bus, holding a video player's idle
    inhibitor until released."""

    def __init__(self, test):
        self.test = test
        self.process = None

    def __enter__(self):
        session = self.test.session
        script = session.copy_in(STANDIN)
        self.process = session.spawn([SYSTEM_PYTHON, script, session.session_bus_address],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.wait_for("ready")
        return self.release

    def wait_for(self, word):
        text = b""
        deadline = time.monotonic() + STANDIN_SECONDS
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.process.stdout], [], [], deadline - time.monotonic())
            chunk = os.read(self.process.stdout.fileno(), PIPE_READ_BYTES) if ready else b""
            if ready and not chunk:
                break
            text += chunk
            if any(line.startswith(word) for line in text.decode("utf-8", "replace").split("\n")):
                return
        raise AssertionError(f"the session manager's stand-in gave no {word}: {text!r}")

    def release(self):
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGUSR1)
            self.wait_for("Uninhibit")

    def __exit__(self, *exc):
        if self.process is not None:
            self.process.terminate()
            self.process.wait()
            self.process.stdout.close()


class WestonHasNoIdleTime(WindowedTest):
    """weston offers no idle protocol and runs no idle monitor: the watcher says so and ends,
    though DISPLAY names an X server with the screen-saver extension (the one weston runs in,
    whose input is not the session's)."""
    SESSION = WestonSession

    def test_the_watcher_says_there_is_no_idle_time_and_ends_with_1(self):
        watcher = self.start(*readme_after_idle_args(), env={"DISPLAY": self.x.display,
                                                             "XDG_SESSION_TYPE": "wayland"})
        self.assert_exits(watcher, 1)
        self.assertEqual(("", "vantusav: no idle time to watch: the Wayland compositor offers no "
                              "idle protocol (ext-idle-notify-v1 or KDE's org_kde_kwin_idle), "
                              "and no org.gnome.Mutter.IdleMonitor is on the session bus\n"),
                         watcher.output())
        self.assertEqual({}, children_of(watcher.pid))


if __name__ == "__main__":
    unittest.main()
