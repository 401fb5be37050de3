"""Saves the configuration dialog, frame included, as a PNG picture.

Usage: python3 save_dialog_png.py VANTUSAV OUT.png [ASSETS_DIR]

Starts a private X server with openbox, runs "VANTUSAV /c" with fresh settings, waits until the
dialog is drawn and framed, and writes the frame's part of the screen to OUT.png.
"""

import os
import sys
import tempfile

import xwindows
from pictures import Pictures
from pngfile import write_png
from program import Program, UserHome
from xharness import (APP_CLASS, LOGO_POSITION, SPRITE_POSITION, WINDOW_SECONDS, wait_until)
from xserver import XServer

SCREEN = (800, 600)
FRAME_SECONDS = 10


def drawn(x, window, pictures):
    shot = xwindows.screenshot(x)
    client = shot.crop(window.x, window.y, window.width, window.height)
    expected = [(pictures.logo, LOGO_POSITION), (pictures.sprites["Front"], SPRITE_POSITION)]
    return all(client.crop(px, py, p.width, p.height) == p for p, (px, py) in expected) and shot


def capture(executable, out_path, assets):
    pictures = Pictures(assets)
    with tempfile.TemporaryDirectory(prefix="vantusav-shot-") as logs:
        x = XServer(*SCREEN, logs, with_wm=True)
        home = UserHome()
        program = None
        try:
            x.start()
            xwindows.move_pointer(x, SCREEN[0] - 1, SCREEN[1] - 1)
            program = Program(executable, ["/c"], home, x.display)
            window = wait_until(lambda: program.running() and xwindows.viewable_windows(
                x, APP_CLASS), WINDOW_SECONDS, "the dialog")[0]
            wait_until(lambda: xwindows.reparented(x, window), FRAME_SECONDS, "the frame")
            left, right, top, bottom = wait_until(lambda: xwindows.frame_extents(x, window),
                                                  FRAME_SECONDS, "_NET_FRAME_EXTENTS")
            cx, cy, width, height = xwindows.geometry(x, window)
            window = xwindows.Window(window.id, window.name, window.wm_class, cx, cy, width, height)
            shot = wait_until(lambda: drawn(x, window, pictures), WINDOW_SECONDS, "the pictures")
            framed = shot.crop(cx - left, cy - top, width + left + right, height + top + bottom)
            write_png(out_path, framed)
        finally:
            if program is not None:
                program.stop()
            x.close()
            home.cleanup()
    print(f"{out_path}: {framed.width}x{framed.height}")


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    assets = argv[3] if len(argv) == 4 else os.path.join(here, "..", "..", "assets")
    capture(os.path.abspath(argv[1]), argv[2], assets)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
