"""The saver on GNOME's compositor, mutter (no layer shell: a full-screen window on each of its
two outputs): every output black but for the one box, no pointer; the usual input ends it; a
window that opens under it and takes the keyboard ends it before a key reaches that window."""

import unittest

from windowedchecks import WindowedSaverChecks, WindowedTest
from muttersession import MutterSession


class MutterFullScreenWindow(WindowedSaverChecks, WindowedTest):
    SESSION = MutterSession


if __name__ == "__main__":
    unittest.main()
