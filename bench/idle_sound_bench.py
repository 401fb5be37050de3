"""What a silent saver costs with its cues on: `vantusav /s` under Xvfb playing through a private
PulseAudio (a null sink, nothing recording), measured while no cue plays, against the same run
with every cue off. With the cues on, a short start cue has played before the measure begins and
the bounce cue is on; the box drifts slowly on a large screen, so that it rarely bounces, and a
run in which a cue opened the device (a new stream on the server) is run again. (A saver that
keeps its device open makes no new stream at a bounce: its runs are taken as they come.)

For each run: the CPU time of the saver and of the sound server over the measure, as a share of
one core, and their wake-ups a second (context switches, voluntary and not, of all threads).

Usage: idle_sound_bench.py EXECUTABLE [--rounds N] [--settle-seconds S] [--measure-seconds S]
Needs pulseaudio, pulseaudio-utils, Xvfb, Python 3.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import audio  # noqa: E402
import procstat  # noqa: E402
from program import Program, UserHome  # noqa: E402
from soundserver import PulseServer  # noqa: E402
from waiting import wait_until  # noqa: E402
from xharness import settings_text  # noqa: E402
from xserver import XServer  # noqa: E402

SCREEN = (4096, 4096)
SPEED = 2  # the box crosses the screen in a few minutes
START_TONE = (0.2, 440, 0.5)  # seconds, Hz, amplitude
DEFAULT_ROUNDS = 3
# Past the start cue, its stream's start (the null sink may take 2 s), the device's idle close
# and the close itself.
DEFAULT_SETTLE_SECONDS = 8
DEFAULT_MEASURE_SECONDS = 20
WINDOW_SECONDS = 15
MOST_TRIES = 3  # per round, when a bounce cue plays during the measure


def measure(pids, seconds):
    """[(share of a core, wake-ups a second)] for each pid over the next `seconds`."""
    # Live threads' time to the nanosecond: no thread of either ends while no cue plays.
    before = [(procstat.run_seconds(pid), procstat.context_switches(pid)) for pid in pids]
    start = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return [((procstat.run_seconds(pid) - cpu) / elapsed,
             (procstat.context_switches(pid) - switches) / elapsed)
            for pid, (cpu, switches) in zip(pids, before)]


def one_run(executable, x, pulse, cues_on, args):
    """(saver, server) figures, or None when a cue played during the measure."""
    home = UserHome()
    try:
        settings = {"Speed": str(SPEED)}
        if cues_on:
            tone = home.file("start.wav")
            audio.write_tone(tone, *START_TONE)
            settings.update(Start_Sound="yes", Start_Sound_File=tone, Bounce_Sound="yes")
        home.write_settings(settings_text(**settings))
        program = Program(executable, ["/s"], home, x.display,
                          extra_env={"SDL_AUDIODRIVER": "pulseaudio",
                                     "PULSE_SERVER": pulse.address})
        try:
            wait_until(program.running, 1, "the saver to start")
            time.sleep(args.settle_seconds)
            watch = pulse.watch_streams()
            try:
                saver, server = measure([program.pid, pulse.process.pid], args.measure_seconds)
                if watch.new_streams:
                    return None  # a bounce cue opened the device
            finally:
                watch.close()
            if not program.running():
                raise RuntimeError(f"the saver ended: {program.describe()}")
            return saver, server
        finally:
            program.stop()
    finally:
        home.cleanup()


def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--rounds", type=int, default=DEFAULT_ROUNDS)
    parser.add_argument("--settle-seconds", type=float, default=DEFAULT_SETTLE_SECONDS)
    parser.add_argument("--measure-seconds", type=float, default=DEFAULT_MEASURE_SECONDS)
    args = parser.parse_args()
    executable = os.path.abspath(args.executable)  # the saver runs in its home

    with tempfile.TemporaryDirectory(prefix="vantusav-idle-sound-") as directory:
        x = XServer(*SCREEN, directory)
        x.start()
        pulse = PulseServer(directory, os.path.join(directory, "pulseaudio.log"))
        try:
            figures = {False: [], True: []}
            for _ in range(args.rounds):
                for cues_on in (False, True):
                    for _ in range(MOST_TRIES):
                        run = one_run(executable, x, pulse, cues_on, args)
                        if run is not None:
                            figures[cues_on].append(run)
                            break
        finally:
            pulse.close()
            x.close()

    def column(cues_on, which, what):
        return median([run[which][what] for run in figures[cues_on]])

    print("| | cues off | cues on (none playing) |")
    print("|---|---|---|")
    for label, which in (("saver", 0), ("sound server", 1)):
        print(f"| {label}, % of a core | {100 * column(False, which, 0):.3f} | "
              f"{100 * column(True, which, 0):.3f} |")
        print(f"| {label}, wake-ups/s | {column(False, which, 1):.1f} | "
              f"{column(True, which, 1):.1f} |")
    off = column(False, 0, 0) + column(False, 1, 0)
    on = column(True, 0, 0) + column(True, 1, 0)
    print(f"| together, % of a core | {100 * off:.3f} | {100 * on:.3f} |")
    ratio = on / off if off > 0 else float("inf")
    print(f"\nCPU together, cues on / cues off: {ratio:.2f}x "
          f"(medians of {len(figures[False])} and {len(figures[True])} runs of "
          f"{args.measure_seconds:g} s)")


if __name__ == "__main__":
    main()
