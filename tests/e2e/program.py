"""Starts vantusav as a user would: own home, settings and runtime directories, one display."""

import os
import subprocess
import tempfile

import children

SETTINGS_FILE = "ZELBRANT.INI"
PRIVATE_DIR_MODE = 0o700
DEFAULT_SOUND_FILE = "vorbel.wav"
# The program's part on Qt, and the core that the start and its parts share.
QT_PART = "vantusav-qt.so"
# The idle watcher's part.
IDLE_PART = "vantusav-idle.so"
CORE = "libvantusav-core.so"
# What the program loads from beside its executable, when it lies there.
BESIDE_PROGRAM = (QT_PART, IDLE_PART, CORE, DEFAULT_SOUND_FILE)


class UserHome:
    """A temporary home with the settings directory, a private runtime directory and a temporary
    directory of its own, so that no run meets what the machine's own user keeps there."""

    def __init__(self, parent=None):
        self._temp = tempfile.TemporaryDirectory(prefix="vantusav-home-", dir=parent)
        self.path = self._temp.name
        self.config = os.path.join(self.path, ".config")
        self.runtime = os.path.join(self.path, "runtime")
        self.tmp = os.path.join(self.path, "tmp")
        os.mkdir(self.config)
        os.mkdir(self.tmp)
        os.mkdir(self.runtime, PRIVATE_DIR_MODE)
        os.chmod(self.runtime, PRIVATE_DIR_MODE)  # whatever the umask

    @property
    def settings_path(self):
        return os.path.join(self.config, SETTINGS_FILE)

    def write_settings(self, text):
        data = text.encode("latin-1") if isinstance(text, str) else text
        with open(self.settings_path, "wb") as f:
            f.write(data)

    def read_settings(self):
        with open(self.settings_path, "rb") as f:
            return f.read()

    def file(self, name):
        return os.path.join(self.path, name)

    def cleanup(self):
        self._temp.cleanup()


class Program:
    """One run of the executable; output goes to files in the home, read back by output().
    `display` None starts it with no DISPLAY at all; a variable None in `extra_env` is left out
    of its environment. `spawn` starts the process (a benchmark
    that times from exec passes one without the test runner's tie to its children)."""

    _runs = 0

    def __init__(self, executable, args, home, display, audio_file=None, extra_env=None,
                 spawn=children.spawn):
        Program._runs += 1
        self.args = list(args)
        self.audio_file = audio_file
        tag = f"run{Program._runs}"
        self._stdout_path = home.file(tag + ".out")
        self._stderr_path = home.file(tag + ".err")
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": home.path,
            "XDG_CONFIG_HOME": home.config,
            "XDG_RUNTIME_DIR": home.runtime,
            "TMPDIR": home.tmp,
        }
        if display is not None:
            env["DISPLAY"] = display
        if audio_file is None:
            env["SDL_AUDIODRIVER"] = "dummy"
        else:
            env["SDL_AUDIODRIVER"] = "disk"
            env["SDL_DISKAUDIOFILE"] = audio_file
        # A sanitizer build's settings, so that its reports land where the test run looks.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        for name, value in (extra_env or {}).items():
            if value is None:
                env.pop(name, None)  # a start without that variable
            else:
                env[name] = value
        with open(self._stdout_path, "wb") as out, open(self._stderr_path, "wb") as err:
            # The home as working directory, so that a bare sound file name is not found there.
            self.process = spawn([executable, *self.args], env=env, cwd=home.path,
                                 stdin=subprocess.DEVNULL, stdout=out, stderr=err)

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout):
        """The exit code; subprocess.TimeoutExpired if it still runs after `timeout` seconds."""
        return self.process.wait(timeout)

    def kill9(self):
        self.process.kill()
        return self.process.wait()

    def send_signal(self, number):
        self.process.send_signal(number)

    def stop(self):
        return children.stop(self.process)

    def output(self):
        def read(path):
            with open(path, "rb") as f:
                return f.read().decode("utf-8", "replace")

        return read(self._stdout_path), read(self._stderr_path)

    def describe(self):
        out, err = self.output()
        state = "running" if self.running() else f"exit code {self.process.returncode}"
        return f"vantusav {' '.join(self.args)} ({state})\nstdout: {out!r}\nstderr: {err!r}"
