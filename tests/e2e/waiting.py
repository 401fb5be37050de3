"""Waiting, within a time limit, for something to come true."""

import time

POLL_SECONDS = 0.05


def wait_until(predicate, timeout, what, poll=POLL_SECONDS, error=AssertionError):
    """The first true value of predicate(); `error` naming `what` after `timeout` s. `what` may
    be a function, asked for the text when the time is up (to tell what was seen by then)."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise error(f"timed out after {timeout} s waiting for "
                        f"{what() if callable(what) else what}")
        time.sleep(poll)
