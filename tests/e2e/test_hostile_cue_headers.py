"""Wave files whose headers and chunks lie, as the start, bounce and end cue: none holds the
screen back, keeps the saver from ending on a key, or costs memory; nothing is printed."""

import unittest

from hostile_cues import HEADER_CASES, HostileCueChecks
from xharness import E2ETest


class HostileCueHeaders(HostileCueChecks, E2ETest):
    CASES = HEADER_CASES


if __name__ == "__main__":
    unittest.main()
