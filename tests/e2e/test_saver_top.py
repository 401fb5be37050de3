"""The saver takes the top back from a window that covers it, and never fights for it: beside
windows that want the top as much (a second saver, a screen locker) the X server stays nearly
idle, and the first key ends the saver, even when another client holds the keyboard."""

import subprocess
import time
import unittest

import children
import xwindows
from cpuload import load_over
from instancelock import let_go_of_x_lock
from program import UserHome
from saver import SaverTest, settle
from waiting import wait_until
from xserver import require_tools

# Mapped this often in quick succession, a window uses up what the saver may raise at once.
FLASHES = "30"
TOP_SECONDS = 5  # from the last map over the saver to the saver on top again
FIGHT_START_SECONDS = 1
FIGHT_SECONDS = 4
# Two savers raising each other kept the server at 92-100 % of a core; idle it is near 0.
MAX_SERVER_LOAD = 0.2
EXIT_SECONDS = 5
COMPOSITOR_START_SECONDS = 10


class TopChecks:
    """Shared by the runs with and without a window manager."""

    def rival(self, *args):
        """Another program's small window over the saver (rival-window.c); its id once mapped."""
        client = self.start_client(self.config.helper("VANTUSAV_E2E_RIVAL_WINDOW"), *args,
                                   stdout=subprocess.PIPE)
        self.addCleanup(client.stdout.close)
        line = client.stdout.readline()
        self.assertTrue(line.startswith(b"0x"), f"the rival window printed {line!r}")
        return int(line, 16)

    def topmost(self):
        return xwindows.root_children(self.x)[0]

    def start_two_savers(self):
        """Two savers over the screen, as when no lock can be had at all: the first one's lock
        on the server is let go before the second starts. Their runs and windows."""
        first = self.start_saver()
        first_window = self.wait_for_saver(first)
        let_go_of_x_lock(self.x)
        other = UserHome()
        self.addCleanup(other.cleanup)
        second = self.start("/s", home=other)
        return first, first_window, second, self.wait_for_saver(second)

    def test_takes_the_top_back_from_windows_mapped_over_it(self):
        program = self.start_saver()
        window = self.wait_for_saver(program)
        self.wait_for_sprite()

        rival = self.rival("flash", FLASHES)
        wait_until(lambda: self.topmost() == window.id, TOP_SECONDS,
                   "the saver to take the top back")
        settle()
        self.assertEqual(self.topmost(), window.id, "the rival window stayed on top")
        self.assertIn(rival, xwindows.root_children(self.x))
        # Nothing of the rival shows: only the sprite on black.
        self.assertIsNotNone(self.wait_for_sprite())
        self.assert_still_saving(program, window)

    def test_two_savers_and_a_locker_leave_the_server_idle_and_a_key_ends_them(self):
        first, first_window, second, second_window = self.start_two_savers()
        self.rival("keep-on-top")
        time.sleep(FIGHT_START_SECONDS)

        server, *savers = load_over([self.x.pid, first.pid, second.pid], FIGHT_SECONDS)
        self.assertLess(server, MAX_SERVER_LOAD, f"the X server was {server:.0%} busy")
        for load in savers:
            self.assertLess(load, MAX_SERVER_LOAD, f"a saver was {load:.0%} busy")
        self.assert_still_saving(first, first_window)
        self.assert_still_saving(second, second_window)

        # One of them holds the keyboard; the other hears the key all the same.
        xwindows.keys(self.x, "a")
        self.assert_exits(first, 0, timeout=EXIT_SECONDS)
        self.assert_exits(second, 0, timeout=EXIT_SECONDS)

    def test_a_plain_tab_ends_neither_saver_and_shift_tab_ends_both(self):
        first, first_window, second, second_window = self.start_two_savers()
        xwindows.keys(self.x, "Tab")
        settle()
        self.assert_still_saving(first, first_window)
        self.assert_still_saving(second, second_window)
        xwindows.keys(self.x, "shift+Tab")
        self.assert_exits(first, 0, timeout=EXIT_SECONDS)
        self.assert_exits(second, 0, timeout=EXIT_SECONDS)


class SaverTopWithoutWindowManager(TopChecks, SaverTest):
    pass


class SaverTopUnderCompositor(SaverTest):
    """Under a compositing manager (xcompmgr here, as most X desktops run one) the X server tells
    no window that it is covered: only the restacking itself tells the saver."""

    @classmethod
    def setUpClass(cls):
        require_tools(("xcompmgr",))
        super().setUpClass()
        compositor = children.spawn(["xcompmgr"], env=cls.x.env(), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.addClassCleanup(children.stop, compositor)

        def managing():
            if compositor.poll() is not None:
                raise AssertionError(f"xcompmgr ended with {compositor.returncode}")
            return any(w.name == "xcompmgr" for w in xwindows.tree(cls.x))

        wait_until(managing, COMPOSITOR_START_SECONDS, "xcompmgr to manage the screen")
        settle()  # its windows redirected

    def test_takes_the_top_back_from_a_window_restacked_right_above_it(self):
        program = self.start_saver()
        window = self.wait_for_saver(program)
        self.wait_for_sprite()

        client = self.start_client(self.config.helper("VANTUSAV_E2E_RIVAL_WINDOW"), "above",
                                   hex(window.id), stdout=subprocess.PIPE)
        self.addCleanup(client.stdout.close)
        line = client.stdout.readline()
        self.assertTrue(line.startswith(b"0x"), f"the rival window printed {line!r}")
        rival = int(line, 16)
        wait_until(lambda: xwindows.root_children(self.x)[0] == window.id, TOP_SECONDS,
                   "the saver to take the top back")
        settle()
        self.assertEqual(xwindows.root_children(self.x)[0], window.id,
                         "the rival window stayed on top")
        self.assertIn(rival, xwindows.root_children(self.x))
        self.assert_still_saving(program, window)


class SaverTopUnderOpenbox(TopChecks, SaverTest):
    WITH_WM = True


if __name__ == "__main__":
    unittest.main()
