"""Inside mate-screensaver (Debian's package) on a session bus of its own, with the program as its
package installs it and nothing made by hand but the README's line that chooses Skelbin:
mate-screensaver-preferences finds the entry and previews it in its pane, and
mate-screensaver-command --activate shows the box turning and drifting in mate's window on each
monitor until a key ends it.

mate-screensaver waits for its saver to end before it takes its window away: with a long end cue
on and a sound server to play it, the desktop is back within half a second of the key all the
same. The sound server is a private PulseAudio (null sink) in the user's runtime directory
/run/user/UID, where the saver looks for it (mate passes on no XDG_RUNTIME_DIR), on a tmpfs in
this test process's private mount namespace (installed.py), so that the machine's own /run/user
stays as it was.

One monitor only: mate-screensaver takes its monitors from GTK, which sees none of the monitors
that xrandr --setmonitor adds without an output (the only kind Xvfb can have)."""

import os
import subprocess
import time
import unittest

import audio
import installed
import xwindows
from hostsession import HostTest
from recipes import MATE_LINE, readme_line
from waiting import wait_until
from xharness import settings_text

BUS_SECONDS = 20
SERVER_SECONDS = 15
RUNTIME_BASE = "/run/user"
RUNTIME_MODE = 0o700
# Longer than the most the saver lets an end cue play on after its window has gone.
LONG_CUE_SECONDS = 12
CUE_RATE = 22050
# From the key to mate's window gone: the host must not wait for the end cue.
DESKTOP_BACK_SECONDS = 0.5
NEW_STREAM = "Event 'new' on sink-input"


class MateSession:
    def start_session(self):
        """A session bus, the README's line, and mate-screensaver as a MATE session starts it."""
        bus = os.path.join(self.host_home.runtime, "bus")
        self.env = self.session_env(DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}")
        self.spawn(["dbus-daemon", "--session", "--nofork", f"--address=unix:path={bus}"],
                   env=self.env)
        wait_until(lambda: os.path.exists(bus), BUS_SECONDS, "the session bus")
        self.run_in_session(["sh", "-c", readme_line(MATE_LINE, "mate-screensaver").group(1)],
                            env=self.env)
        # Locking asks for a password to end the saver; the tests' user has none.
        self.run_in_session(["gsettings", "set", "org.mate.screensaver", "lock-enabled",
                             "false"], env=self.env)
        self.spawn(["mate-screensaver", "--no-daemon", "--debug"], env=self.env)
        wait_until(lambda: self.command("--query", check=False) is not None, BUS_SECONDS,
                   "mate-screensaver on the session bus")

    def command(self, *args, check=True):
        return self.run_in_session(["mate-screensaver-command", *args], env=self.env,
                                   timeout=BUS_SECONDS, check=check)


class MateChecks(MateSession):
    def test_activate_shows_the_box_on_every_monitor_and_a_key_ends_it(self):
        self.start_session()
        self.command("--activate")
        self.wait_for_sprite_on_every_monitor()
        pids = self.wait_for_savers(len(self.monitors()))
        for pid in pids:
            self.assertTrue(installed.environment_of(pid).get("XSCREENSAVER_WINDOW"),
                            f"saver {pid} does not draw into mate's window")
        self.assert_turns_and_drifts_on_every_monitor()
        self.assertEqual(pids, self.savers(), "a saver was started again")

        xwindows.keys(self.x, "a")
        self.assert_savers_end()
        self.assert_screen_uncovered()


class MateOneMonitor(MateChecks, HostTest):
    def test_the_preferences_list_the_saver_and_preview_it_in_their_pane(self):
        self.start_session()
        preferences = self.spawn(["mate-screensaver-preferences"], env=self.env)
        self.wait_for_moving_box_in_pane()
        self.stop_group(preferences)
        self.assert_savers_end()



class MateLongEndCue(MateSession, HostTest):
    def setUp(self):
        super().setUp()
        if self.user is None:
            self.skipTest("needs root: the sound server lies in another user's runtime directory")

    def start_sound_server(self):
        """PulseAudio on its standard socket in the user's /run/user/UID; a function that counts
        the streams played into it so far."""
        # Mounted in this process's namespace only; where the machine has no /run/user, over /run.
        over = RUNTIME_BASE if os.path.isdir(RUNTIME_BASE) else os.path.dirname(RUNTIME_BASE)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=0755", "vantusav-test", over],
                       check=True)
        self.addCleanup(subprocess.run, ["umount", "-l", over], check=False)
        runtime = os.path.join(RUNTIME_BASE, str(self.user.pw_uid))
        os.makedirs(runtime, RUNTIME_MODE)
        os.chmod(runtime, RUNTIME_MODE)
        os.chown(runtime, self.user.pw_uid, self.user.pw_gid)
        env = self.session_env(XDG_RUNTIME_DIR=runtime)
        self.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--system=no", "--log-target=stderr",
                    "-L", "module-null-sink sink_name=cues",
                    "-L", "module-native-protocol-unix auth-anonymous=1"], env=env)
        address = f"unix:{runtime}/pulse/native"
        wait_until(lambda: self.run_in_session(["pactl", "--server", address, "info"], env=env,
                                               check=False) is not None,
                   SERVER_SECONDS, "the sound server")
        events = os.path.join(self.log_dir, f"{self._testMethodName}.streams")
        with open(events, "wb") as out:
            self.spawn(["pactl", "--server", address, "subscribe"], env=env, stdout=out)
        time.sleep(0.5)  # subscribed before anything plays

        def streams():
            with open(events, errors="replace") as f:
                return f.read().count(NEW_STREAM)

        return streams

    def test_the_desktop_is_back_at_once_after_the_key_with_a_long_end_cue(self):
        streams = self.start_sound_server()
        long_cue = os.path.join(self.host_home.path, "long-end.wav")
        audio.write_tone(long_cue, LONG_CUE_SECONDS, 440, 0.2, rate=CUE_RATE, channels=1)
        # The start cue shows that the saver's sound reaches the server.
        self.write_home_file(os.path.join(".config", "ZELBRANT.INI"), settings_text(
            Start_Sound="yes", End_Sound="yes", End_Sound_File=long_cue))
        self.start_session()
        self.command("--activate")
        self.wait_for_sprite_on_every_monitor()
        (pid,) = self.wait_for_savers(len(self.monitors()))
        self.assertTrue(installed.environment_of(pid).get("XSCREENSAVER_WINDOW"),
                        f"saver {pid} does not draw into mate's window")
        wait_until(streams, SERVER_SECONDS, "the start cue on the sound server")
        # Running, its start cue over: a key now meets the saver's own end.
        self.assert_turns_and_drifts_on_every_monitor()

        pressed = time.monotonic()
        xwindows.keys(self.x, "a")
        self.assert_savers_end()
        ended = time.monotonic() - pressed
        self.assert_screen_uncovered()
        back = time.monotonic() - pressed
        self.assertLessEqual(back, DESKTOP_BACK_SECONDS,
                             f"the desktop came back {back:.2f} s after the key (the saver "
                             f"ended after {ended:.2f} s)")


if __name__ == "__main__":
    unittest.main()
