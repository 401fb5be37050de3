"""How soon the start cue is heard through a sound server: a private PulseAudio with a null sink,
its monitor recorded, and `vantusav /s` under Xvfb with a 1.5 s start cue. Side by side in the
same rounds: `paplay` of the same file at the server's default latency and at the latency the
saver's stream asks for (23 ms, one period), and the saver without a cue.

Two setups, each with a server of its own: the recorder asking for 5 ms (the sink then runs at
a low latency, as with any low-latency client about) and for 2 s (the null sink idles in blocks
of that size).

Usage: start_cue_bench.py EXECUTABLE [--runs N] [--server ADDRESS --sink NAME] [--driver NAME]

With --server, an existing PulseAudio is used and NAME's monitor recorded instead of private
servers. --driver sets SDL_AUDIODRIVER for the saver ("pulseaudio" unless given; "" leaves the
choice to SDL).

Figures, from exec (the spawn) in each round, medians and ranges in ms:
  heard    the first sample of the cue rendered by the null sink (read from its monitor, less
           what the recording buffers hold after it)
  window   the saver's window mapped (the start cue holds it back until the cue has played)
Needs pulseaudio, pulseaudio-utils (parec, paplay), Xvfb, libX11 and libXtst, Python 3.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import audio  # noqa: E402
import children  # noqa: E402
from program import Program, UserHome  # noqa: E402
from watch import first_times  # noqa: E402
from xharness import settings_text  # noqa: E402
from xprobe import XProbe  # noqa: E402
from xserver import XServer  # noqa: E402

RATE = 44100
CHANNELS = 2
FRAME_BYTES = 4
READ_FRAMES = 64  # what the recorder hands over at a time
RECORD_LATENCIES_MS = (5, 2000)
# What the saver's stream asks for: one period of 1024 frames at 44.1 kHz.
SAVER_LATENCY_MS = 23
CUE_SECONDS = 1.5
CUE_HZ = 440
CUE_AMPLITUDE = 0.5
LOUD = 1000  # of 32768: the cue's first sample above this counts as heard
SERVER_SECONDS = 10
ROUND_SECONDS = 15
SETTLE_SECONDS = 0.5
DEFAULT_RUNS = 7
SCREEN = (640, 480)
MS = 1000


def progress(text):
    print(text, file=sys.stderr, flush=True)


class ExistingServer:
    def __init__(self, address, sink, driver):
        self.address = address
        self.sink = sink
        self.driver = driver

    def env(self):
        return {"PULSE_SERVER": self.address, "SDL_AUDIODRIVER": self.driver}

    def close(self):
        pass


class SoundServer:
    """A private PulseAudio: a null sink, no modules but the native protocol, its own runtime
    directory; ended with close()."""

    sink = "bench"

    def __init__(self, driver):
        self.driver = driver
        self.dir = tempfile.mkdtemp(prefix="vantusav-pulse-")
        os.chmod(self.dir, 0o700)
        self.socket = os.path.join(self.dir, "native")
        self.address = f"unix:{self.socket}"
        env = dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.dir)
        env.pop("DISPLAY", None)
        self.log = open(os.path.join(self.dir, "log"), "wb")
        self.process = children.spawn(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--system=no", "--log-target=stderr", "-L", "module-null-sink sink_name=bench",
             "-L", f"module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + SERVER_SECONDS
        while subprocess.run(["pactl", "--server", self.address, "info"],
                             capture_output=True).returncode != 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("the sound server did not start; see " + self.log.name)
            time.sleep(0.05)

    def env(self):
        return {"PULSE_SERVER": self.address, "SDL_AUDIODRIVER": self.driver}

    def close(self):
        children.stop(self.process)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class Recorder:
    """The null sink's monitor, read as it comes: when each loud sample was rendered."""

    def __init__(self, server, latency_ms):
        self.process = children.spawn(
            ["parec", "--server", server.address, "-d", server.sink + ".monitor", "--raw",
             "--format=s16le", f"--rate={RATE}", f"--channels={CHANNELS}",
             f"--latency-msec={latency_ms}"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._lock = threading.Lock()
        self._armed_at = None
        self._heard_at = None
        self._reads = 0
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        stream = self.process.stdout
        while True:
            data = stream.read(READ_FRAMES * FRAME_BYTES)
            now = time.perf_counter()
            if not data:
                return
            with self._lock:
                self._reads += 1
                if self._armed_at is None or self._heard_at is not None:
                    continue
                samples = memoryview(data).cast("h")
                for i in range(0, len(samples), CHANNELS):
                    if abs(samples[i]) > LOUD:
                        # The frames after it in this read were rendered after it.
                        after = (len(samples) - i) // CHANNELS
                        self._heard_at = now - after / RATE
                        break

    def wait_until_recording(self):
        deadline = time.monotonic() + SERVER_SECONDS
        while self._reads == 0:
            if time.monotonic() > deadline:
                raise RuntimeError("the recorder got nothing from the sink's monitor")
            time.sleep(0.01)

    def arm(self):
        with self._lock:
            self._armed_at = time.perf_counter()
            self._heard_at = None

    def heard_at(self):
        with self._lock:
            return self._heard_at

    def close(self):
        children.stop(self.process)


def median_cell(samples):
    if not samples:
        return "n/a"
    ms = [s * MS for s in samples]
    return f"{statistics.median(ms):.0f} ({min(ms):.0f}–{max(ms):.0f})"


def saver_round(x, probe, server, recorder, executable, cue):
    """(heard, window) seconds from exec; heard is None without a cue."""
    home = UserHome()
    try:
        if cue:
            home.write_settings(settings_text(Start_Sound="yes", Start_Sound_File=cue))
        else:
            home.write_settings(settings_text())
        time.sleep(SETTLE_SECONDS)
        recorder.arm()
        started = time.perf_counter()
        program = Program(executable, ["/s"], home, x.display, extra_env=server.env())
        try:
            def mapped():
                states = (probe.window(w) for w in probe.top_windows_of(program.pid))
                return any(state is not None and state.viewable for state in states)

            conditions = {"window": mapped}
            if cue:
                conditions["heard"] = lambda: recorder.heard_at() is not None
            times = first_times(conditions, started, ROUND_SECONDS)
            heard = recorder.heard_at() - started if cue else None
            return heard, times["window"]
        finally:
            program.stop()
    finally:
        home.cleanup()


def paplay_round(server, recorder, cue, latency_ms=None):
    time.sleep(SETTLE_SECONDS)
    recorder.arm()
    started = time.perf_counter()
    latency = [f"--latency-msec={latency_ms}"] if latency_ms else []
    player = children.spawn(["paplay", "--server", server.address, "-d", server.sink, *latency,
                             cue],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        first_times({"heard": lambda: recorder.heard_at() is not None}, started, ROUND_SECONDS)
        return recorder.heard_at() - started
    finally:
        children.stop(player)


ROWS = ("paplay heard", f"paplay at {SAVER_LATENCY_MS} ms heard", "saver heard", "saver window",
        "no cue window")


def run_setup(args, executable, cue, record_ms):
    if args.server:
        server = ExistingServer(args.server, args.sink, args.driver)
    else:
        server = SoundServer(args.driver)
    results = {row: [] for row in ROWS}
    recorder = None
    x = XServer(*SCREEN, tempfile.mkdtemp(prefix="vantusav-cue-bench-x-"))
    try:
        recorder = Recorder(server, record_ms)
        recorder.wait_until_recording()
        x.start()
        probe = XProbe(x.display)
        for i in range(args.runs):
            progress(f"recorder at {record_ms} ms: round {i + 1}/{args.runs}")
            results["paplay heard"].append(paplay_round(server, recorder, cue))
            results[ROWS[1]].append(paplay_round(server, recorder, cue, SAVER_LATENCY_MS))
            heard, window = saver_round(x, probe, server, recorder, executable, cue)
            results["saver heard"].append(heard)
            results["saver window"].append(window)
            _, window = saver_round(x, probe, server, recorder, executable, None)
            results["no cue window"].append(window)
        probe.close()
    finally:
        x.close()
        shutil.rmtree(x.log_dir, ignore_errors=True)
        if recorder:
            recorder.close()
        server.close()
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS)
    parser.add_argument("--server")
    parser.add_argument("--sink", default="bench")
    parser.add_argument("--driver", default="pulseaudio")
    args = parser.parse_args()
    executable = os.path.abspath(args.executable)

    work = tempfile.mkdtemp(prefix="vantusav-cue-bench-")
    cue = os.path.join(work, "start.wav")
    audio.write_tone(cue, CUE_SECONDS, CUE_HZ, CUE_AMPLITUDE)
    try:
        setups = {ms: run_setup(args, executable, cue, ms) for ms in RECORD_LATENCIES_MS}
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"Start cue through PulseAudio (null sink), {CUE_SECONDS:g} s cue, {args.runs} rounds;"
          " ms from exec, median (range)")
    print()
    print("| | " + " | ".join(f"recorder at {ms} ms" for ms in setups) + " |")
    print("|---|" + "---|" * len(setups))
    for row in ROWS:
        print(f"| {row} | " + " | ".join(median_cell(r[row]) for r in setups.values()) + " |")
    print()
    for ms, r in setups.items():
        floor = statistics.median(r[ROWS[1]])
        print(f"recorder at {ms} ms: saver heard / paplay at {SAVER_LATENCY_MS} ms heard: "
              f"{statistics.median(r['saver heard']) / floor:.2f}")


if __name__ == "__main__":
    main()
