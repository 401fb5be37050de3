"""KDE's compositor, kwin, on its X11 back end inside a private Xvfb: two outputs (832x768 each,
side by side), each a window of the X server, with a session bus of its own. It has the layer
shell. Without Plasma's shell its desktop is plain black: the tests put a window of their own
on it to see what the saver covers. Its pointer is the X server's (the image it sets on its
windows), read through XFixes.

Debian installs kwin_wayland with a file capability (to raise its limits) that a container may
not grant, so that it cannot even start: the session runs a copy, which has none."""

import os
import shutil

from waylandsession import WaylandError
from windowedsession import WindowedSession, XwaylandSession

OUTPUT_SIZE = (832, 768)
OUTPUT_COUNT = 2
TITLE_PREFIX = "KDE Wayland Compositor"


class KWinSession(WindowedSession):
    NAME = "kwin"
    PROGRAMS = ("kwin_wayland", "dbus-daemon", "xwd", "xdotool")
    OUTPUTS = tuple((f"X11-{i + 1}", i * OUTPUT_SIZE[0], 0, *OUTPUT_SIZE)
                    for i in range(OUTPUT_COUNT))

    def compositor_env(self):
        return self.session_bus_env()

    def compositor_command(self):
        program = shutil.which("kwin_wayland")
        if program is None:
            raise WaylandError("kwin_wayland is not installed")
        copy = os.path.join(self.root, "kwin_wayland")
        shutil.copyfile(program, copy)  # the contents only: no capability comes with them
        os.chmod(copy, 0o755)
        return [copy, "--x11-display", self.x.display,
                "--output-count", str(OUTPUT_COUNT), "--width", str(OUTPUT_SIZE[0]),
                "--height", str(OUTPUT_SIZE[1])]

    def output_windows(self, windows):
        found = sorted((w for w in windows if w.name.startswith(TITLE_PREFIX)),
                       key=lambda w: w.id)  # made in the outputs' order
        return found if len(found) == OUTPUT_COUNT else None

    def desktop_drawn(self, shot):
        return True  # plain black: nothing to wait for


class KWinXwaylandSession(XwaylandSession, KWinSession):
    """The same with its X server, Xwayland, which kwin starts."""

    def compositor_command(self):
        return super().compositor_command() + ["--xwayland"]
