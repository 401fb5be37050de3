"""Wave files with channel counts, rates and ADPCM blocks out of reason, as the start, bounce
and end cue: none holds the screen back, keeps the saver from ending on a key, or costs memory;
nothing is printed."""

import unittest

from hostile_cues import FORMAT_CASES, HostileCueChecks
from xharness import E2ETest


class HostileCueFormats(HostileCueChecks, E2ETest):
    CASES = FORMAT_CASES


if __name__ == "__main__":
    unittest.main()
