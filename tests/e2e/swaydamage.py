"""A headless sway (swayheadless.py) that tells what it repaints: the library built from
damage-count.c is preloaded into it and logs, for every frame sway renders, the time
(CLOCK_MONOTONIC), the output, the damaged pixels of that output's buffer and whether they are
the whole output."""

import os

from swayheadless import HeadlessSway, desktop_pixels
from waylandsession import DESKTOP_RGB, read_ppm

NS = 1e9


class Frame:
    def __init__(self, line):
        when, output, pixels, whole = line.split()
        self.when = int(when) / NS  # as time.perf_counter() counts
        self.output = output
        self.pixels = int(pixels)
        self.whole = whole == b"1"


class CountedSway(HeadlessSway):
    """`library`: the built damage-count library."""

    def __init__(self, log_dir, outputs, library):
        super().__init__(log_dir, outputs)
        self.library = library
        self.damage_log = None

    def before_sway(self):
        self.damage_log = os.path.join(self.root, "damage.log")
        open(self.damage_log, "w").close()
        self.give(self.damage_log)
        self.sway_env.update(LD_PRELOAD=self.copy_in(self.library),
                             VANTUSAV_DAMAGE_LOG=self.damage_log)

    def damage_mark(self):
        """Where the log ends now, for frames_since()."""
        return os.path.getsize(self.damage_log)

    def frames_since(self, mark):
        with open(self.damage_log, "rb") as f:
            f.seek(mark)
            return [Frame(line) for line in f.read().splitlines()]

    def first_black(self, mark):
        """When every output had rendered its first whole frame since `mark`, or None: a
        surface newly mapped over the whole output damages all of it, and nothing else in this
        session does."""
        first = {}
        for frame in self.frames_since(mark):
            if frame.whole and frame.output not in first:
                first[frame.output] = frame.when
        return max(first.values()) if len(first) == len(self.wanted) else None

    def covered(self):
        """True when grim sees no pixel of the desktop on any output."""
        shot = read_ppm(self.run(["grim", "-t", "ppm", "-"], binary=True))
        return desktop_pixels(shot, DESKTOP_RGB) == 0
