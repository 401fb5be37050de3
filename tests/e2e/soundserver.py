"""Sound servers for the program to meet: one that accepts connections and never answers (a hung
server), and a private PulseAudio with a null sink whose sound can be recorded, which can be
stopped (SIGSTOP) to hang while the program has its device open, restarted on the same socket,
or started only after the program."""

import os
import shutil
import signal
import socket
import subprocess
import threading
import time

import children
from waiting import wait_until

SERVER_START_SECONDS = 15
# What parec records: the program's own device format.
RECORD_FORMAT = ("--format=s16le", "--rate=44100", "--channels=2")
NULL_SINK = "vantusav_null"
PRIVATE_DIR_MODE = 0o700


def require_tools(tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        raise RuntimeError(f"missing {', '.join(missing)} (scripts/setup.sh installs them)")


class SilentServer:
    """A Unix socket that takes every connection and reads nothing, writes nothing."""

    def __init__(self, directory):
        self.path = os.path.join(directory, "silent-server")
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(self.path)
        self._listener.listen(16)
        self._held = []
        self._thread = threading.Thread(target=self._accept, daemon=True)
        self._thread.start()

    @property
    def address(self):
        return "unix:" + self.path

    @property
    def connections(self):
        return len(self._held)

    def _accept(self):
        while True:
            try:
                connection, _ = self._listener.accept()
            except OSError:
                return  # closed
            self._held.append(connection)

    def close(self):
        self._listener.shutdown(socket.SHUT_RDWR)
        self._listener.close()
        self._thread.join()
        for connection in self._held:
            connection.close()


class PulseServer:
    """pulseaudio with only a null sink and its socket, in a directory of its own; no session
    bus, no autospawn, no other client."""

    def __init__(self, directory, log_path, start=True):
        require_tools(("pulseaudio", "pactl", "parec"))
        self.socket_path = os.path.join(directory, "pulse-native")
        self._log_path = log_path
        home = os.path.join(directory, "pulse-home")
        runtime = os.path.join(directory, "pulse-runtime")
        for path in (home, runtime):
            os.makedirs(path, PRIVATE_DIR_MODE, exist_ok=True)
        self._env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                     "XDG_RUNTIME_DIR": runtime, "DBUS_SESSION_BUS_ADDRESS": "disabled:",
                     "PULSE_SERVER": self.address}
        self.process = None
        if start:
            self.start()

    def start(self):
        """Starts the server on its socket (again, after stop)."""
        with open(self._log_path, "ab") as log:
            self.process = children.spawn(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                 "--disallow-module-loading", "--log-target=stderr",
                 "-L", f"module-null-sink sink_name={NULL_SINK}",
                 "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.socket_path}"],
                env=self._env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        wait_until(self._answers, SERVER_START_SECONDS, "pulseaudio to answer")

    @property
    def address(self):
        return "unix:" + self.socket_path

    def _answers(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"pulseaudio ended with {self.process.returncode}")
        return subprocess.run(["pactl", "info"], env=self._env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def streams(self):
        """How many streams play into the server (its sink inputs)."""
        listed = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=self._env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
        return len(listed.stdout.splitlines())

    def stop(self):
        """Ends the server, as a user's restart or a resume does first; its clients lose it."""
        if self.process is not None:
            self.resume()
            children.stop(self.process)
            self.process = None

    def restart(self):
        self.stop()
        self.start()

    def watch_streams(self):
        """A StreamWatch on this server, from now on."""
        return StreamWatch(["pactl", "subscribe"], self._env)

    def record(self, path):
        """parec of the null sink's monitor into `path` (raw); stop it with children.stop."""
        with open(path, "wb") as out:
            return children.spawn(["parec", "--raw", f"--device={NULL_SINK}.monitor",
                                   *RECORD_FORMAT], env=self._env, stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=subprocess.DEVNULL)

    def hang(self):
        self.process.send_signal(signal.SIGSTOP)

    def resume(self):
        self.process.send_signal(signal.SIGCONT)

    def close(self):
        self.stop()


class StreamWatch:
    """When streams were first seen playing into a PulseAudio server, from `pactl subscribe`'s
    events as they come."""

    NEW_STREAM = "'new' on sink-input"

    def __init__(self, command, env):
        self._times = []
        self._process = children.spawn(command, env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        for line in self._process.stdout:
            if self.NEW_STREAM in line:
                self._times.append(time.monotonic())

    @property
    def new_streams(self):
        """time.monotonic() of each new stream so far."""
        return list(self._times)

    def close(self):
        children.stop(self._process)
        self._thread.join()
        self._process.stdout.close()
