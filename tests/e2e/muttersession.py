"""GNOME's compositor, mutter, nested: one window of a private Xvfb that shows its two outputs
(1024x768 each, side by side), with a session bus of its own. A compositor without the layer
shell, where the saver is a full-screen window of each output; its desktop is its own default
background, and it draws its pointer into its window."""

from windowedsession import WindowedSession, XwaylandSession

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


class MutterXwaylandSession(XwaylandSession, MutterSession):
    """The same with its X server, Xwayland, which mutter starts."""

    def compositor_command(self):
        return ["mutter", "--nested", "--wayland"]
