"""The saver on weston (no layer shell: a full-screen window on each of its two outputs, above
its panel): every output black but for the one box, no pointer; the usual input ends it; a window
that opens under it and takes the keyboard ends it before a key reaches that window."""

import unittest

from windowedchecks import WindowedSaverChecks, WindowedTest
from westonsession import WestonSession


class WestonFullScreenWindow(WindowedSaverChecks, WindowedTest):
    SESSION = WestonSession


if __name__ == "__main__":
    unittest.main()
