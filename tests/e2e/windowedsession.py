"""A private Wayland session whose compositor runs as windows of a private Xvfb (weston's X11
back end, mutter nested): its outputs are those windows, put where the outputs lie in the
compositor's layout, so that a point of the X screen is the same point of the layout. Input comes
from the X server (xdotool there), screenshots are the X root's (xwd), which shows what the
compositor draws, its pointer too.

Everything of the session runs as the session's user, as in WaylandSession, whose helpers
(spawn, run, give, copy_in, the sanitizers' options) it shares. A subclass names its outputs and
how to start its compositor."""

import os
import shutil
import subprocess

import children
import xwindows
from waiting import wait_until
from waylandsession import WaylandError, WaylandSession
from xserver import XServer
from xwdimage import decode_xwd

COMPOSITOR_START_SECONDS = 30
WINDOW_SECONDS = 20


class WindowedSession(WaylandSession):
    NAME = None  # the compositor, for messages and its log's name
    PROGRAMS = ()  # what it needs installed
    # (name, x, y, width, height) of each output, in the layout.
    OUTPUTS = ()

    def __init__(self, log_dir):
        super().__init__(log_dir)
        self._compositor = None
        self._helpers = []
        self.session_bus_address = None  # once session_bus_env has made one

    # ---- What a subclass gives

    def compositor_command(self):
        raise NotImplementedError

    def compositor_env(self):
        """Beside the session's own environment and the X display."""
        return {}

    def output_windows(self, windows):
        """The X windows (xwindows.tree) that show the outputs, in OUTPUTS' order; None until all
        are there."""
        raise NotImplementedError

    # ---- Starting and ending

    def start(self):
        missing = [n for n in self.PROGRAMS if shutil.which(n) is None]
        if missing:
            raise WaylandError("missing programs: " + ", ".join(missing) +
                               " (scripts/setup.sh installs them)")
        _left, _top, width, height = self.area()
        self.x = XServer(width, height, self.log_dir)
        self.x.start()
        self.make_dirs(self.NAME, sway=False)
        env = dict(self.env, DISPLAY=self.x.display, **self.compositor_env())
        with open(os.path.join(self.log_dir, f"{self.NAME}.log"), "w") as log:
            self._compositor = self.spawn(self.compositor_command(), env=env, stdout=log,
                                          stderr=subprocess.STDOUT)
        self._wait_for_compositor()
        self.env["WAYLAND_DISPLAY"] = self._wayland_socket()
        self._place_output_windows()
        wait_until(lambda: self.desktop_drawn(self.screenshot()), COMPOSITOR_START_SECONDS,
                   f"{self.NAME}'s desktop on every output", error=WaylandError)

    def session_bus_env(self):
        """A private session bus, ended with the session: the compositor wants one, and must
        not meet the machine's own."""
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         env=dict(self.env), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
        self._helpers.append(bus)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise WaylandError("dbus-daemon gave no address")
        self.session_bus_address = address
        return {"DBUS_SESSION_BUS_ADDRESS": address}

    def desktop_drawn(self, shot):
        """Whether the compositor has drawn its desktop on every output (until then a bare
        output would pass for black): one that is not black anywhere."""
        _left, _top, width, height = self.area()
        return shot.non_black_bounds() == (0, 0, width, height)

    def stop_compositor(self):
        if self._compositor is not None:
            children.stop(self._compositor)
            self._compositor = None
        for process in self._helpers:
            children.stop(process)
            process.stdout.close()
        self._helpers = []

    def compositor_pid(self):
        return self._compositor.pid

    def _wait_for_compositor(self):
        def answers():
            if self._compositor.poll() is not None:
                raise WaylandError(f"{self.NAME} ended with {self._compositor.returncode} "
                                   f"(see {self.log_dir}/{self.NAME}.log)")
            return self._wayland_socket()

        wait_until(answers, COMPOSITOR_START_SECONDS,
                   f"{self.NAME} to start (see {self.log_dir}/{self.NAME}.log)",
                   error=WaylandError)

    def _place_output_windows(self):
        windows = wait_until(lambda: self.output_windows(xwindows.tree(self.x)), WINDOW_SECONDS,
                             lambda: f"{self.NAME}'s X windows: {xwindows.tree(self.x)}",
                             error=WaylandError)
        for window, (_name, x, y, _w, _h) in zip(windows, self.OUTPUTS):
            self.x.run(["xdotool", "windowmove", window.hex_id, str(x), str(y)])

        def placed():
            now = {w.id: (w.x, w.y) for w in xwindows.tree(self.x)}
            return all(now.get(w.id) == (x, y) for w, (_n, x, y, _w, _h) in
                       zip(windows, self.OUTPUTS))

        wait_until(placed, WINDOW_SECONDS, f"{self.NAME}'s windows in their places",
                   error=WaylandError)

    # ---- Outputs and screenshots

    def outputs(self):
        return {name: (x, y, w, h) for name, x, y, w, h in self.OUTPUTS}

    def views(self):
        raise WaylandError(f"{self.NAME} does not list its windows")

    def screenshot(self, with_pointer=True):
        """The X root, which is the box around the outputs; the compositor's pointer shows
        wherever it draws it."""
        image = decode_xwd(self.x.run(["xwd", "-root", "-silent"], binary=True))
        _left, _top, width, height = self.area()
        if (image.width, image.height) != (width, height):
            raise WaylandError(f"a {image.width}x{image.height} screenshot of a "
                               f"{width}x{height} layout")
        return image


class XwaylandSession:
    """Mixed into a WindowedSession whose compositor starts its X server, Xwayland, and names it
    in DISPLAY (and its authority file, where it has one, in XAUTHORITY) for the programs of the
    session."""

    def x_env(self):
        """DISPLAY and XAUTHORITY as the compositor gives them to a program of the session."""
        display, authority = wait_until(lambda: xwayland_of(self.compositor_pid()),
                                        COMPOSITOR_START_SECONDS,
                                        f"{self.NAME}'s Xwayland to start", error=WaylandError)
        return {"DISPLAY": display, **({"XAUTHORITY": authority} if authority else {})}


def xwayland_of(compositor):
    """(display, authority file or None) of the Xwayland that process `compositor` started; None
    while there is none."""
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
            return (display, authority) if display else None
    return None
