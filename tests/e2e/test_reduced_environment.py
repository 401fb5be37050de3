"""Started by a saver host that passes on only a few variables, as mate-screensaver does (PATH,
HOME, DISPLAY, LANG, the bus address and XSCREENSAVER_WINDOW; no XDG_RUNTIME_DIR): the start cue
still plays, on the sound server in the user's runtime directory /run/user/UID, and only when
that directory is the user's own and closed to others.

The runtime directory lies on a tmpfs over /run/user in a private mount namespace (`unshare -m`)
that every process of the test enters (`nsenter`), so the machine's own /run/user stays as it
was. The sound server is a private PulseAudio with a null sink; the saver and the server run as
an unprivileged user, who has no runtime directory on the machine."""

import os
import subprocess
import time
import unittest

import children
from program import Program
from unprivileged import Unprivileged
from waiting import wait_until
from xharness import E2ETest, settings_text

STANDARD_BASE = "/run/user"
PRIVATE_DIR_MODE = 0o700
OPEN_DIR_MODE = 0o755
NAMESPACE_SECONDS = 10
SERVER_SECONDS = 15
HOST_SECONDS = 10
# The measure: the start cue's stream shows within this time, or never.
STREAM_SECONDS = 5
NEW_STREAM = "Event 'new' on sink-input"


class ReducedEnvironment(E2ETest):
    def setUp(self):
        super().setUp()
        self.runner = Unprivileged()
        self.addCleanup(self.runner.close)
        if self.runner.user is None:
            self.skipTest("needs root: a private mount namespace over /run/user")
        self.user = self.runner.user
        self.runtime = f"{STANDARD_BASE}/{self.user.pw_uid}"
        self.server_home = self.home.file("server-home")
        os.mkdir(self.server_home, PRIVATE_DIR_MODE)
        # No sound server of the user's own is started behind the test's back.
        client_conf = os.path.join(self.home.path, ".config", "pulse")
        os.makedirs(client_conf)
        with open(os.path.join(client_conf, "client.conf"), "w") as f:
            f.write("autospawn = no\n")
        self.home.write_settings(settings_text(Start_Sound="yes"))
        self.runner.give(self.home.path)
        self.addCleanup(self.runner.collect_sanitizer_reports, self.home)

    # ---- The private namespace and what runs in it

    def enter_namespace(self, runtime_mode):
        """A process that holds the namespace: /run/user a fresh tmpfs, with the user's runtime
        directory in mode `runtime_mode`."""
        # Where the machine has no /run/user, the tmpfs goes over /run (in the namespace only).
        over = STANDARD_BASE if os.path.isdir(STANDARD_BASE) else os.path.dirname(STANDARD_BASE)
        script = (f"mount -t tmpfs -o mode=0755 vantusav-test {over} && "
                  f"mkdir -p {self.runtime} && chmod {runtime_mode:o} {self.runtime} && "
                  f"chown {self.user.pw_uid}:{self.user.pw_gid} {self.runtime} && "
                  "echo ready && exec sleep infinity")
        holder = children.spawn(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                                 script], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        self.addCleanup(children.stop, holder)
        line = holder.stdout.readline()
        holder.stdout.close()
        self.assertEqual(line, b"ready\n", "the private namespace was not made")
        self.namespace = f"/proc/{holder.pid}/ns/mnt"

    def spawn_in_namespace(self, args, **kwargs):
        """`args` as the unprivileged user inside the namespace."""
        return children.spawn(["nsenter", f"--mount={self.namespace}",
                               f"--setuid={self.user.pw_uid}", f"--setgid={self.user.pw_gid}",
                               "--", *args], **kwargs)

    def start_sound_server(self):
        """PulseAudio on its standard socket in the runtime directory; the address."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.server_home,
               "XDG_RUNTIME_DIR": self.runtime}
        log = open(self.home.file("pulseaudio.log"), "wb")
        self.addCleanup(log.close)
        server = self.spawn_in_namespace(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--system=no", "--log-target=stderr", "-L", "module-null-sink sink_name=cues",
             "-L", "module-native-protocol-unix auth-anonymous=1"],
            env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self.addCleanup(children.stop, server)
        address = f"unix:{self.runtime}/pulse/native"

        def answers():
            probe = self.spawn_in_namespace(["pactl", "--server", address, "info"], env=env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return probe.wait() == 0

        wait_until(answers, SERVER_SECONDS, lambda: "the sound server; log: " + open(
            log.name, errors="replace").read())
        return address

    def watch_streams(self, address):
        """A file that collects the sound server's stream events."""
        path = self.home.file("events")
        out = open(path, "wb")
        self.addCleanup(out.close)
        watcher = self.spawn_in_namespace(["pactl", "--server", address, "subscribe"],
                                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                                          stdin=subprocess.DEVNULL, stdout=out,
                                          stderr=subprocess.DEVNULL)
        self.addCleanup(children.stop, watcher)
        time.sleep(0.5)  # subscribed before anything plays
        return path

    def start_host(self):
        """The host's window; its id as mate-screensaver gives it."""
        process = self.start_client(self.config.helper("VANTUSAV_E2E_HOST_WINDOW"), "320", "240",
                                    stdout=subprocess.PIPE)
        window_id = int(process.stdout.readline().strip(), 16)
        process.stdout.close()
        return f"{window_id:#x}"

    def start_as_mate_does(self):
        """The saver with mate's variables (no bus here); the tests' sanitizer settings are the
        only others it gets."""
        env = {"XDG_RUNTIME_DIR": None, "XDG_CONFIG_HOME": None, "TMPDIR": None,
               "SDL_AUDIODRIVER": None, "XSCREENSAVER_WINDOW": self.start_host(),
               **self.runner.sanitizer_env(self.home)}
        program = Program(self.runner.copy(self.config.executable), ["/s"], self.home,
                          self.x.display, extra_env=env,
                          spawn=self.spawn_in_namespace)
        self.addCleanup(self._finish, program)
        return program

    def start_cue_streams(self, runtime_mode):
        """The saver's start cue streams on a server in a runtime directory of that mode: a
        function that counts them so far, and the saver."""
        self.enter_namespace(runtime_mode)
        events = self.watch_streams(self.start_sound_server())
        program = self.start_as_mate_does()

        def streams():
            with open(events, errors="replace") as f:
                return f.read().count(NEW_STREAM)

        return streams, program

    # ---- The cases

    def test_the_start_cue_plays_on_the_server_in_the_users_own_runtime_directory(self):
        streams, program = self.start_cue_streams(PRIVATE_DIR_MODE)
        wait_until(streams, STREAM_SECONDS, "a stream of the start cue")
        self.assertTrue(program.running(), program.describe())
        _, err = program.output()
        self.assertNotIn("XDG_RUNTIME_DIR not set", err, "Qt did not find it either")

    def test_a_runtime_directory_open_to_others_is_not_taken(self):
        streams, program = self.start_cue_streams(OPEN_DIR_MODE)
        time.sleep(STREAM_SECONDS)
        self.assertEqual(streams(), 0, "a cue played on a server in a directory open to others")
        self.assertTrue(program.running(), program.describe())


if __name__ == "__main__":
    unittest.main()
