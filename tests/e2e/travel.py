"""Waiting for the sprite to get somewhere. Its velocities are random, and a component is drawn
afresh only when the sprite meets an edge on that axis: a run that drew a slow one (a pixel or
two a tick) may keep the sprite from a place for minutes. A wait that times out therefore says
only that this run was slow; the test is run again with a fresh run of the program (new
velocities), and fails only when every run times out. A check that sees something wrong (the
sprite vanished, cut off, the screen not covered) fails at once as ever.

Simulated with the saver's rules at speed 50: up to 13 % of runs do not get there within
TRAVEL_SECONDS (the box onto an output added at the right), all TRAVEL_ATTEMPTS runs of a test
some 4e-5 of the time."""

import functools
import sys

from waiting import POLL_SECONDS, wait_until

TRAVEL_SECONDS = 60
TRAVEL_ATTEMPTS = 5


class SlowDraw(Exception):
    """The run's velocities kept the sprite from where the test waits for it: inconclusive."""


def wait_for_travel(predicate, seconds, what, poll=POLL_SECONDS):
    """As wait_until, but the time running out raises SlowDraw."""
    return wait_until(predicate, seconds, what, poll, error=SlowDraw)


def rerun_on_slow_draw(attempts=TRAVEL_ATTEMPTS):
    """Runs the test method again, set up afresh, each time it raises SlowDraw; fails when
    all `attempts` runs did."""

    def decorate(test):
        @functools.wraps(test)
        def run(self):
            timeouts = []
            for attempt in range(1, attempts + 1):
                try:
                    return test(self)
                except SlowDraw as slow:
                    timeouts.append(str(slow))
                if attempt == attempts:
                    break
                print(f"{self.id()}: run {attempt} of {attempts} inconclusive, the sprite may "
                      f"have drawn slow velocities; a fresh run follows: {timeouts[-1]}",
                      file=sys.stderr, flush=True)
                self.tearDown()
                if not self.doCleanups():
                    return  # a cleanup failed: the result has it
                self.setUp()
            self.fail(f"all {attempts} runs timed out, too many for slow velocities alone: "
                      + "; ".join(timeouts))

        return run

    return decorate
