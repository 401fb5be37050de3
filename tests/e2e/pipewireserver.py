"""A private PipeWire with WirePlumber and no PulseAudio layer, as a desktop without
pipewire-pulse runs it: its own session bus, a null sink (no sound card needed) whose sound
pw-record takes down, its socket in the runtime directory the program is given."""

import os
import subprocess

import children
from soundserver import PRIVATE_DIR_MODE, SERVER_START_SECONDS, require_tools
from waiting import wait_until

NULL_SINK = "vantusav_null"
SOCKET_NAME = "pipewire-0"
# What pw-record writes: the program's own device format.
RECORD_FORMAT = ("--rate=44100", "--channels=2", "--format=s16")
NULL_SINK_CONFIG = f"""context.objects = [
    {{ factory = adapter
      args = {{
          factory.name = support.null-audio-sink
          node.name = "{NULL_SINK}"
          media.class = "Audio/Sink"
          audio.position = [ FL FR ]
          object.linger = true
          priority.session = 1009
          priority.driver = 1009
      }}
    }}
]
"""
# Keeps PulseAudio's library from starting a server of its own for the program (it does for a
# user other than root when it finds none).
PULSE_CLIENT_CONFIG = "autospawn = no\n"


class PipeWireServer:
    def __init__(self, directory, runtime_dir, log_path):
        require_tools(("dbus-daemon", "pipewire", "wireplumber", "wpctl", "pw-record"))
        self.runtime_dir = runtime_dir
        config = os.path.join(directory, "config")
        os.makedirs(os.path.join(config, "pipewire", "pipewire.conf.d"), PRIVATE_DIR_MODE)
        with open(os.path.join(config, "pipewire", "pipewire.conf.d", "null-sink.conf"),
                  "w") as f:
            f.write(NULL_SINK_CONFIG)
        self.pulse_client_config = os.path.join(directory, "pulse-client.conf")
        with open(self.pulse_client_config, "w") as f:
            f.write(PULSE_CLIENT_CONFIG)
        home = os.path.join(directory, "home")
        os.makedirs(home, PRIVATE_DIR_MODE)
        bus = "unix:path=" + os.path.join(directory, "bus")
        self._env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                     "XDG_CONFIG_HOME": config, "XDG_STATE_HOME": os.path.join(home, "state"),
                     "XDG_RUNTIME_DIR": runtime_dir, "DBUS_SESSION_BUS_ADDRESS": bus}
        self._processes = []
        self._log = open(log_path, "ab")
        try:
            self._spawn(["dbus-daemon", "--session", "--nofork", f"--address={bus}"])
            self._spawn(["pipewire"])
            wait_until(lambda: os.path.exists(os.path.join(runtime_dir, SOCKET_NAME)),
                       SERVER_START_SECONDS, "pipewire's socket")
            self._spawn(["wireplumber"])
            # WirePlumber has taken the null sink for the default: a stream finds it.
            wait_until(self._has_default_sink, SERVER_START_SECONDS, "wireplumber's default sink")
        except BaseException:
            self.close()
            raise

    def _spawn(self, command):
        self._processes.append(children.spawn(command, env=self._env, stdin=subprocess.DEVNULL,
                                              stdout=self._log, stderr=self._log))

    def _has_default_sink(self):
        for process in self._processes:
            if process.poll() is not None:
                raise RuntimeError(f"{process.args[0]} ended with {process.returncode}")
        return subprocess.run(["wpctl", "inspect", "@DEFAULT_AUDIO_SINK@"], env=self._env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def record(self, path):
        """pw-record of what the null sink plays into the wave file `path`; stop it with
        children.stop."""
        return children.spawn(["pw-record", f"--target={NULL_SINK}", "-P",
                               "{ stream.capture.sink = true }", *RECORD_FORMAT, path],
                              env=self._env, stdin=subprocess.DEVNULL, stdout=self._log,
                              stderr=self._log)

    def close(self):
        for process in reversed(self._processes):
            children.stop(process)
        self._processes = []
        self._log.close()
