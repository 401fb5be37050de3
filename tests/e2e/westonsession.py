"""weston on its X11 back end inside a private Xvfb, two outputs side by side (1024x768 and
640x768), its desktop shell's panel along the top and a coloured desktop: a compositor without
the layer shell, where the saver is a full-screen window of each output."""

import os

from waylandsession import DESKTOP_COLOR, PANEL_COLOR
from windowedsession import WindowedSession

OUTPUT_HEIGHT = 768
WIDTHS = (1024, 640)


def argb(color):
    """weston.ini's colours: 0xAARRGGBB."""
    return "0xff" + color.lstrip("#")


class WestonSession(WindowedSession):
    NAME = "weston"
    PROGRAMS = ("weston", "xwd", "xdotool")
    OUTPUTS = tuple((f"screen{i}", sum(WIDTHS[:i]), 0, w, OUTPUT_HEIGHT)
                    for i, w in enumerate(WIDTHS))

    def compositor_command(self):
        config = os.path.join(self.root, "weston.ini")
        lines = ["[core]", "idle-time=0",  # no fading or locking of its own
                 "[shell]", f"background-color={argb(DESKTOP_COLOR)}",
                 f"panel-color={argb(PANEL_COLOR)}", "panel-position=top", "locking=false"]
        for name, _x, _y, width, height in self.OUTPUTS:
            lines += ["[output]", f"name={name}", f"mode={width}x{height}"]
        with open(config, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.chmod(config, 0o644)
        return ["weston", f"--config={config}", "--backend=x11-backend.so",
                f"--output-count={len(self.OUTPUTS)}", "--use-pixman"]

    def output_windows(self, windows):
        by_title = {w.name: w for w in windows}
        found = [by_title.get(f"Weston Compositor - {name}") for name, *_ in self.OUTPUTS]
        return None if None in found else found
