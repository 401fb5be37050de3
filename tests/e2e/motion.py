"""Reads a drifting sprite's path from timed samples of its place: where it turned back."""

import math
from dataclasses import dataclass

# Ticks come at least this far apart (200 ms, with room for an early timer); it bounds how many
# steps a pause between samples may hide.
MIN_TICK_SECONDS = 0.15


@dataclass(frozen=True)
class Sample:
    begun: float  # when the screenshot was asked for
    done: float  # when it had been read
    x: int
    y: int


def turns(samples, axis, limit, max_step):
    """Each sample at which the motion along `axis` ("x" or "y") reversed, as (sample, its
    distance to the edge it was heading for, how far from that edge a turn seen there may
    lie). The area along the axis is 0 to `limit`; the sprite moves at most `max_step` per
    tick, and turns back less than one step before an edge."""
    found = []
    heading = None  # +1 towards `limit`, -1 towards 0
    for before, at, after in zip(samples, samples[1:], samples[2:]):
        a, b, c = (getattr(s, axis) for s in (before, at, after))
        if b != a:
            heading = 1 if b > a else -1
        if heading is None or c == b or (c > b) == (heading > 0):
            continue
        distance = limit - b if heading > 0 else b
        # The turn came within this many ticks of the sample.
        ticks = math.floor((after.done - before.begun) / MIN_TICK_SECONDS) + 1
        found.append((at, distance, max_step * (ticks + 1)))
    return found
