"""GNOME's compositor, mutter, nested: one window of a private Xvfb that shows its two outputs
(1024x768 each, side by side), with a session bus of its own. A compositor without the layer
shell, where the saver is a full-screen window of each output; its desktop is its own default
background, and it draws its pointer into its window."""

import os

from waiting import wait_until
from waylandsession import WaylandError
from windowedsession import COMPOSITOR_START_SECONDS, WindowedSession

OUTPUT_SIZE = (1024, 768)
OUTPUT_COUNT = 2


class MutterSession(WindowedSession):
    NAME = "mutter"
    PROGRAMS = ("mutter", "dbus-daemon", "xwd", "xdotool")
    OUTPUTS = tuple((f"Meta-{i}", i * OUTPUT_SIZE[0], 0, *OUTPUT_SIZE)
                    for i in range(OUTPUT_COUNT))

    def compositor_env(self):
        return {**self.session_bus_env(),
                "MUTTER_DEBUG_NUM_DUMMY_MONITORS": str(OUTPUT_COUNT),
                "MUTTER_DEBUG_DUMMY_MODE_SPECS": "{}x{}".format(*OUTPUT_SIZE)}

    def compositor_command(self):
        return ["mutter", "--nested", "--wayland", "--no-x11"]

    def output_windows(self, windows):
        # One window for all outputs, at the layout's origin.
        width = sum(w for *_, w, _h in self.OUTPUTS)
        found = [w for w in windows if w.name == "mutter" and w.width == width]
        return found[:1] or None


class MutterXwaylandSession(MutterSession):
    """The same with its X server, Xwayland, which mutter starts and names in DISPLAY (and its
    authority file in XAUTHORITY) for the programs of the session."""

    def compositor_command(self):
        return ["mutter", "--nested", "--wayland"]

    def x_env(self):
        """DISPLAY and XAUTHORITY as mutter gives them to a program of the session."""
        display, authority = wait_until(lambda: xwayland_of(self.compositor_pid()),
                                        COMPOSITOR_START_SECONDS, "mutter's Xwayland to start",
                                        error=WaylandError)
        return {"DISPLAY": display, "XAUTHORITY": authority}


def xwayland_of(compositor):
    """(display, authority file) of the Xwayland that process `compositor` started; None while
    there is none."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                parent = int(f.read().rpartition(")")[2].split()[1])
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read().decode(errors="replace").split("\0")
        except (OSError, ValueError, IndexError):
            continue  # gone meanwhile
        if parent == compositor and os.path.basename(args[0]) == "Xwayland":
            display = next((a for a in args[1:] if a.startswith(":")), None)
            authority = next((b for a, b in zip(args, args[1:]) if a == "-auth"), None)
            return (display, authority) if display and authority else None
    return None
