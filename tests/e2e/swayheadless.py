"""A private Wayland session on sway's headless back end: no X server, outputs of any size and
scale made with `swaymsg create_output` and `output NAME mode WxH`, each read back on its own
with `grim -o`. Drawn by wlroots' software renderer (pixman), as on a machine without a GPU.
Runs as the unprivileged user as WaylandSession does; input is not driven here."""

import os
import subprocess

from waiting import wait_until
from waylandsession import (DESKTOP_COLOR, OUTPUT_SECONDS, WaylandError, WaylandSession,
                            read_ppm, require_tools)

HEADLESS_PREFIX = "HEADLESS-"


class HeadlessSway(WaylandSession):
    """`outputs`: [(width, height, scale)], placed side by side from the left in that order, or
    at `positions` ([(x, y)] in the layout's logical pixels); `sway_env`: more of sway's
    environment (a benchmark's preloaded library)."""

    def __init__(self, log_dir, outputs, sway_env=None, positions=None):
        super().__init__(log_dir)
        self.wanted = list(outputs)
        self.positions = list(positions) if positions else None
        self.names = []
        self.sway_env = dict(sway_env or {})

    def start(self):
        require_tools()
        self.make_dirs("headless")
        self.before_sway()
        config = os.path.join(self.root, "sway.config")
        with open(config, "w") as f:
            f.write(f"output * bg {DESKTOP_COLOR} solid_color\n")
        os.chmod(config, 0o644)
        # One output to begin with; the others are made on request.
        sway_env = dict(self.env, WLR_BACKENDS="headless", WLR_HEADLESS_OUTPUTS="1",
                        WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1", **self.sway_env)
        with open(os.path.join(self.log_dir, "sway.log"), "w") as log:
            self._sway = self.spawn(["sway", "-c", config], env=sway_env, stdout=log,
                                    stderr=subprocess.STDOUT)
        self._wait_for_sway()
        self.env["WAYLAND_DISPLAY"] = self._wayland_socket()
        wait_until(lambda: self.outputs(), OUTPUT_SECONDS, "sway's first headless output",
                   error=WaylandError)
        while len(self.outputs()) < len(self.wanted):
            before = len(self.outputs())
            self.run(["swaymsg", "create_output"])
            wait_until(lambda: len(self.outputs()) > before, OUTPUT_SECONDS,
                       "an output made by create_output", error=WaylandError)
        self.names = sorted(self.outputs(), key=lambda n: int(n[len(HEADLESS_PREFIX):]))
        x = 0
        expected = {}
        for number, (name, (width, height, scale)) in enumerate(zip(self.names, self.wanted)):
            at = self.positions[number] if self.positions else (x, 0)
            self.run(["swaymsg", "output", name, "mode", f"{width}x{height}", "scale",
                      str(scale), "position", str(at[0]), str(at[1])])
            logical = (at[0], at[1], round(width / scale), round(height / scale))
            expected[name] = logical
            x += logical[2]

        def placed():
            now = self.outputs()
            # sway rounds a fractional scale's size its own way: a pixel either side will do.
            return all(name in now and now[name][:2] == r[:2] and
                       abs(now[name][2] - r[2]) <= 1 and abs(now[name][3] - r[3]) <= 1
                       for name, r in expected.items())

        wait_until(placed, OUTPUT_SECONDS,
                   lambda: f"outputs at {expected}: {self.outputs()}", error=WaylandError)

    def before_sway(self):
        """Called with the session's directory made, before sway starts."""

    def x_server_pid(self):
        return None

    def output_shot(self, name):
        """One output's picture in its own pixels."""
        return read_ppm(self.run(["grim", "-t", "ppm", "-o", name, "-"], binary=True))


def desktop_pixels(image, rgb):
    """How many pixels of `image` have the colour `rgb` (found by the byte, then aligned)."""
    colour = bytes(rgb)
    data = image.rgb
    count = 0
    at = data.find(colour)
    while at >= 0:
        if at % 3 == 0:
            count += 1
            at = data.find(colour, at + 3)
        else:
            at = data.find(colour, at + 1)
    return count


def uncovered_lines(image, rgb):
    """The rows and columns of `image` whose first, middle and last pixels all have the colour
    `rgb`, as a short text (empty when none): how a desktop left uncovered at an edge shows."""
    rgb = tuple(rgb)
    w, h = image.width, image.height
    rows = [y for y in range(h)
            if all(image.pixel(x, y) == rgb for x in (0, w // 2, w - 1))]
    cols = [x for x in range(w)
            if all(image.pixel(x, y) == rgb for y in (0, h // 2, h - 1))]
    found = []
    if rows:
        found.append(f"{len(rows)} rows ({rows[0]}..{rows[-1]})")
    if cols:
        found.append(f"{len(cols)} columns ({cols[0]}..{cols[-1]})")
    return ", ".join(found)
