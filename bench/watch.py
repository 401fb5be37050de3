"""Polls conditions in a tight loop and notes when each first held."""

import time

POLL_SECONDS = 0.0005


class WatchTimeout(AssertionError):
    pass


def first_times(conditions, since, timeout, poll=POLL_SECONDS):
    """{name: seconds after `since` (a perf_counter value) at which the condition was first seen
    true}, once every condition has been. A condition is not asked again once it has held.

    The figure is when the poll saw it: at most one poll (and the conditions' own cost) late."""
    times = {}
    deadline = time.perf_counter() + timeout
    while True:
        for name, condition in conditions.items():
            if name not in times and condition():
                times[name] = time.perf_counter() - since
        if len(times) == len(conditions):
            return times
        if time.perf_counter() > deadline:
            missing = ", ".join(n for n in conditions if n not in times)
            raise WatchTimeout(f"after {timeout} s still waiting for: {missing}")
        time.sleep(poll)
