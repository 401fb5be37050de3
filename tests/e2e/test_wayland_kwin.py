"""The saver on KDE's compositor, kwin (the layer shell, two outputs): every output black but for
the one box, no pointer; the usual input ends it. kwin hands the keyboard to a window that opens
later even from an overlay that asked for all of it: the saver ends then, before a key reaches
that window."""

import unittest

from kwinsession import KWinSession
from windowedchecks import WindowedSaverChecks, WindowedTest
from xharness import Config


class KWinLayerShell(WindowedSaverChecks, WindowedTest):
    SESSION = KWinSession

    def setUp(self):
        super().setUp()
        # kwin's desktop is plain black without Plasma: a window on it shows what is covered.
        self.desktop_window = self.open_key_window()

    def pointer_image(self):
        return self.x.run([Config.helper("VANTUSAV_E2E_CURSOR_IMAGE")]).split()[-1]

    def pointer_seen(self):
        # kwin shows its pointer as the X server's, on its output windows.
        return self.pointer_image() == "visible"

    def assert_no_pointer(self):
        self.assertEqual(self.pointer_image(), "invisible")


if __name__ == "__main__":
    unittest.main()
