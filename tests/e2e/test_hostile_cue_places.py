"""Cue names that lead to no sound file (FIFOs, devices, links, directories, a sparse 5 GiB
file) as the start, bounce and end cue: refused unread, and the saver runs and ends as usual."""

import unittest

from hostile_cues import PLACE_CASES, HostileCueChecks
from xharness import E2ETest


class HostileCuePlaces(HostileCueChecks, E2ETest):
    CASES = PLACE_CASES


if __name__ == "__main__":
    unittest.main()
