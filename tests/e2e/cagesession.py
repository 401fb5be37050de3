"""A private Wayland session under cage (a kiosk compositor: no layer shell, no viewporter; each
window is made as large as the box around all outputs) on its X11 back end inside a private
Xvfb, with two 1024x768 outputs side by side. cage runs one program and ends with it: here a
placeholder that lives as long as cage, so that the program under test is a client like any
other. Screenshots come from grim (cage has the screencopy protocol); input from the Xvfb."""

import os
import shutil
import subprocess

from waiting import wait_until
from waylandsession import SWAY_START_SECONDS, WaylandError, WaylandSession, read_ppm
from xserver import XServer

OUTPUT_WIDTH = 1024  # what wlroots' X11 back end gives each output
OUTPUT_HEIGHT = 768
OUTPUT_COUNT = 2
# cage places its outputs left to right in the order they come.
OUTPUTS = {f"X11-{i + 1}": (i * OUTPUT_WIDTH, 0, OUTPUT_WIDTH, OUTPUT_HEIGHT)
           for i in range(OUTPUT_COUNT)}
# Ends when cage (its parent) does.
PLACEHOLDER = ["sh", "-c", 'while kill -0 "$PPID" 2>/dev/null; do sleep 1; done']


def require_cage():
    missing = [n for n in ("cage", "grim", "Xwayland") if shutil.which(n) is None]
    if missing:
        raise WaylandError("missing programs: " + ", ".join(missing) + " (scripts/setup.sh "
                           "installs them: cage, grim, xwayland)")


class CageSession(WaylandSession):

    def start(self):
        require_cage()
        self.x = XServer(OUTPUT_WIDTH * OUTPUT_COUNT, OUTPUT_HEIGHT, self.log_dir)
        self.x.start()
        self.make_dirs("cage", sway=False)
        cage_env = dict(self.env, DISPLAY=self.x.display, WLR_BACKENDS="x11",
                        WLR_X11_OUTPUTS=str(OUTPUT_COUNT), WLR_RENDERER="pixman",
                        WLR_LIBINPUT_NO_DEVICES="1")
        self.log_path = os.path.join(self.log_dir, "cage.log")
        with open(self.log_path, "w") as log:
            # -d: no decorations drawn by clients where the compositor can say so.
            self._sway = self.spawn(["cage", "-d", "--", *PLACEHOLDER], env=cage_env,
                                    stdout=log, stderr=subprocess.STDOUT)

        def answers():
            if self._sway.poll() is not None:
                raise WaylandError(f"cage ended with {self._sway.returncode} "
                                   f"(see {self.log_path})")
            socket = self._wayland_socket()
            if not socket:
                return False
            self.env["WAYLAND_DISPLAY"] = socket
            return self.run(["grim", "-t", "ppm", "-"], check=False, binary=True)

        wait_until(answers, SWAY_START_SECONDS, f"cage to start (see {self.log_path})",
                   error=WaylandError)

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def outputs(self):
        return dict(OUTPUTS)

    def views(self):
        return []

    def screenshot(self, with_pointer=False):
        shot = read_ppm(self.run(["grim", "-t", "ppm"] + (["-c"] if with_pointer else []) +
                                 ["-"], binary=True))
        if (shot.width, shot.height) != (OUTPUT_WIDTH * OUTPUT_COUNT, OUTPUT_HEIGHT):
            raise WaylandError(f"a {shot.width}x{shot.height} screenshot of cage's outputs")
        return shot
