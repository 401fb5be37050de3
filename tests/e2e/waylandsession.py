"""A private Wayland session: sway on its X11 back end inside a private Xvfb, with outputs side by
side. Input comes from the X server sway runs in (xdotool there), screenshots from grim.

sway refuses to run as root: when the tests run as root, sway and every Wayland client of the
session (the program under test too) run as an unprivileged user, with their own home and
runtime directory inside the session's temporary directory, and with copies of what they run
there, so that nothing depends on the build tree being readable to that user."""

import json
import os
import pwd
import shutil
import subprocess
import tempfile

import children
import xwindows
from rgbimage import RgbImage
from unprivileged import copy_for_user
from waiting import wait_until
from xserver import XServer

SWAY_START_SECONDS = 20
TOOL_SECONDS = 20
OUTPUT_SECONDS = 10
UNPRIVILEGED_USER = "nobody"
SHARED_DIR_MODE = 0o755
PRIVATE_DIR_MODE = 0o700
# What the desktop shows where nothing covers it, so that bare outputs show in a screenshot.
DESKTOP_COLOR = "#5a7d9a"
DESKTOP_RGB = (0x5A, 0x7D, 0x9A)
# A panel along the top of each output, of a colour of its own.
PANEL_COLOR = "#d07020"
PANEL_RGB = (0xD0, 0x70, 0x20)
X11_OUTPUT_PREFIX = "X11-"
# One height for all, so that the box around the outputs has no corner that none shows.
OUTPUT_HEIGHT = 768
OUTPUTS = (("X11-1", 1024, OUTPUT_HEIGHT, 0), ("X11-2", 640, OUTPUT_HEIGHT, 1024))
ADDED_OUTPUT_WIDTH = 1024  # the size sway's X11 back end gives a new output
SCREEN_WIDTH = sum(w for _, w, _, _ in OUTPUTS) + ADDED_OUTPUT_WIDTH  # room for one more


SANITIZER_VARIABLES = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")


class WaylandError(RuntimeError):
    pass


def require_tools():
    missing = [n for n in ("sway", "swaymsg", "grim") if shutil.which(n) is None]
    if missing:
        raise WaylandError("missing programs: " + ", ".join(missing) + " (scripts/setup.sh "
                           "installs them: sway, grim)")


def sway_config():
    lines = ["# The tests' session: no decorations, a panel, a coloured desktop.",
             f"output * bg {DESKTOP_COLOR} solid_color"]
    for name, width, height, x in OUTPUTS:
        lines.append(f"output {name} resolution {width}x{height} position {x} 0")
    lines += ["default_border none", "default_floating_border none",
              "bar {",
              "    position top",
              "    status_command while true; do echo panel; sleep 3600; done",
              "    colors {",
              f"        background {PANEL_COLOR}",
              "    }",
              "}", ""]
    return "\n".join(lines)


def read_ppm(data):
    """An RgbImage from a binary PPM (P6, 8 bits a channel), as grim writes it."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1  # the one whitespace byte after the maximum value
    magic, width, height, maximum = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maximum != 255:
        raise WaylandError(f"not an 8-bit binary PPM: {magic!r}, max {maximum}")
    return RgbImage(width, height, data[at:at + width * height * 3])


class WaylandSession:
    def __init__(self, log_dir):
        self.log_dir = log_dir
        self.x = None
        self.root = None
        self._sway = None
        self.user = None  # the account everything in the session runs as; None: our own
        self.env = {}
        self._report_dirs = set()

    # ---- Starting and ending

    def start(self):
        require_tools()
        self.x = XServer(SCREEN_WIDTH, OUTPUT_HEIGHT, self.log_dir)
        self.x.start()
        self.make_dirs("wayland")
        config = os.path.join(self.root, "sway.config")
        with open(config, "w") as f:
            f.write(sway_config())
        os.chmod(config, 0o644)
        sway_env = dict(self.env, DISPLAY=self.x.display, WLR_BACKENDS="x11",
                        WLR_X11_OUTPUTS=str(len(OUTPUTS)), WLR_RENDERER="pixman",
                        WLR_LIBINPUT_NO_DEVICES="1")
        with open(os.path.join(self.log_dir, "sway.log"), "w") as log:
            self._sway = self.spawn(["sway", "-c", config], env=sway_env, stdout=log,
                                    stderr=subprocess.STDOUT)
        self._wait_for_sway()
        self.env["WAYLAND_DISPLAY"] = self._wayland_socket()
        self._wait_for_outputs([name for name, *_ in OUTPUTS])
        self._place_output_windows()

    def stop_compositor(self):
        """Ends sway, as a session that ends or a compositor that crashes does."""
        if self._sway is not None:
            children.stop(self._sway)
            self._sway = None

    # ---- A sanitizer build's reports

    def sanitizer_env(self):
        """The sanitizers' options for a program run as the session's user: reports go to a
        directory of the session (the test run's own may be closed to that user) and the
        suppression files are read from copies there; collect_sanitizer_reports() then hands
        the reports on to where the test run looks for them."""
        env = {}
        for name in SANITIZER_VARIABLES:
            value = os.environ.get(name)
            if value is None or self.user is None:
                continue
            options = []
            for option in value.split(":"):
                key, _, path = option.partition("=")
                if key == "log_path" and path:
                    self._report_dirs.add(os.path.dirname(path))
                    option = f"log_path={self._sanitizer_dir()}/{os.path.basename(path)}"
                elif key == "suppressions" and path:
                    option = f"suppressions={self.copy_in(path)}"
                options.append(option)
            if name == "ASAN_OPTIONS":
                # Whole stacks, so that the leaks of Qt's Wayland plugin are told from ours
                # (without frame pointers there, the quick unwinder stops inside libwayland).
                options.append("fast_unwind_on_malloc=0")
            env[name] = ":".join(options)
        return env

    def _sanitizer_dir(self):
        path = os.path.join(self.root, "sanitizer-reports")
        if not os.path.isdir(path):
            self.private_dir("sanitizer-reports")
        return path

    def collect_sanitizer_reports(self):
        source = os.path.join(self.root or "", "sanitizer-reports")
        if not self.root or not os.path.isdir(source):
            return
        for name in os.listdir(source):
            for target in self._report_dirs:
                shutil.copy(os.path.join(source, name), os.path.join(target, name))

    def compositor_pid(self):
        return self._sway.pid

    def x_server_pid(self):
        """The X server sway draws into (and takes input from)."""
        return self.x._server.pid

    def close(self):
        self.stop_compositor()
        self.collect_sanitizer_reports()
        if self.x is not None:
            self.x.close()
            self.x = None
        if self.root is not None:
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None

    def make_dirs(self, kind, sway=True):
        """The session's root (open to the session's user), a private home and runtime
        directory in it, and the environment its clients share (sway's socket named too)."""
        self.root = tempfile.mkdtemp(prefix=f"vantusav-{kind}-")
        os.chmod(self.root, SHARED_DIR_MODE)
        if os.geteuid() == 0:
            self.user = pwd.getpwnam(UNPRIVILEGED_USER)
        self.home = self.private_dir("home")
        self.runtime = self.private_dir("runtime")
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
        }
        if sway:
            self.env["SWAYSOCK"] = os.path.join(self.runtime, "sway.sock")

    def private_dir(self, name):
        """A directory inside the session's own, for the session's user only."""
        path = os.path.join(self.root, name)
        os.mkdir(path, PRIVATE_DIR_MODE)
        self.give(path)
        return path

    def give(self, path):
        """Hands a file or directory tree over to the session's user."""
        if self.user is None:
            return
        for top, dirs, files in os.walk(path):
            os.chown(top, self.user.pw_uid, self.user.pw_gid)
            for name in files:
                os.chown(os.path.join(top, name), self.user.pw_uid, self.user.pw_gid)
        os.chown(path, self.user.pw_uid, self.user.pw_gid)

    def copy_in(self, source):
        """A copy of a file (a program to run) that the session's user can read and run, with
        the program's parts (on Qt, the idle watcher's) when they lie beside it: the program loads
        them from there."""
        return copy_for_user(source, self.root)

    def spawn(self, args, env=None, **kwargs):
        """A process of the session, as its user, ended with the test run at the latest."""
        if self.user is not None:
            kwargs.update(user=self.user.pw_uid, group=self.user.pw_gid, extra_groups=[])
        return children.spawn(args, env=env if env is not None else dict(self.env), **kwargs)

    def run(self, args, timeout=TOOL_SECONDS, check=True, binary=False):
        """Runs a client of the session (swaymsg, grim) and returns its standard output."""
        process = self.spawn(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
        try:
            out, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            raise WaylandError(f"{' '.join(args)} did not end within {timeout} s")
        if check and process.returncode != 0:
            raise WaylandError(f"{' '.join(args)} failed with {process.returncode}: {err!r}")
        return out if binary else out.decode("utf-8", "replace")

    def _wait_for_sway(self):
        def answers():
            if self._sway.poll() is not None:
                raise WaylandError(f"sway ended with {self._sway.returncode} "
                                   f"(see {self.log_dir}/sway.log)")
            return os.path.exists(self.env["SWAYSOCK"]) and self._wayland_socket() and \
                self.run(["swaymsg", "-t", "get_version"], check=False, binary=True)

        wait_until(answers, SWAY_START_SECONDS, f"sway to start (see {self.log_dir}/sway.log)",
                   error=WaylandError)

    def _wayland_socket(self):
        names = sorted(n for n in os.listdir(self.runtime)
                       if n.startswith("wayland-") and not n.endswith(".lock"))
        return names[0] if names else None

    # ---- Outputs

    def outputs(self):
        """{name: (x, y, width, height)} of the active outputs, in layout coordinates."""
        found = {}
        for output in json.loads(self.run(["swaymsg", "-r", "-t", "get_outputs"])):
            if output.get("active"):
                r = output["rect"]
                found[output["name"]] = (r["x"], r["y"], r["width"], r["height"])
        return found

    def _wait_for_outputs(self, names):
        wait_until(lambda: set(names) <= self.outputs().keys(), OUTPUT_SECONDS,
                   lambda: f"outputs {names} to be active: {self.outputs()}", error=WaylandError)

    def _place_output_windows(self):
        """Puts each output's X window where the output lies in the layout, so that a point
        of the X screen is the same point of the layout for the pointer."""
        wanted = self.outputs()
        names = sorted(wanted, key=lambda n: int(n[len(X11_OUTPUT_PREFIX):]))

        def output_windows():
            windows = [w for w in xwindows.tree(self.x) if w.width > 1]
            windows.sort(key=lambda w: w.id)  # made in the outputs' order
            return windows if len(windows) >= len(names) else None

        windows = wait_until(output_windows, OUTPUT_SECONDS,
                             lambda: f"sway's X windows for outputs {names}: "
                             f"{xwindows.tree(self.x)}", error=WaylandError)
        for window, name in zip(windows[-len(names):], names):
            x, y, _w, _h = wanted[name]
            self.x.run(["xdotool", "windowmove", window.hex_id, str(x), str(y)])

    def area(self):
        """The box around every active output: (x, y, width, height)."""
        rects = list(self.outputs().values())
        left = min(r[0] for r in rects)
        top = min(r[1] for r in rects)
        right = max(r[0] + r[2] for r in rects)
        bottom = max(r[1] + r[3] for r in rects)
        return left, top, right - left, bottom - top

    def add_output(self):
        """A new output, which sway places right of the others; its name.

        Its X window appears at the X screen's top-left corner and is then moved to its place:
        sway's X11 back end moves sway's pointer onto an output whose window is moved or
        resized (to where the X pointer lies relative to that window). To a client that is a
        movement of the pointer."""
        before = set(self.outputs())
        right = max(x + w for x, _y, w, _h in self.outputs().values())
        self.run(["swaymsg", "create_output"])
        expected = (right, 0, ADDED_OUTPUT_WIDTH, OUTPUT_HEIGHT)

        def added():
            now = self.outputs()
            return next((name for name in set(now) - before if now[name] == expected), None)

        name = wait_until(added, OUTPUT_SECONDS,
                          lambda: f"a new output at {expected} after create_output: "
                          f"{self.outputs()}", error=WaylandError)
        self._place_output_windows()
        return name

    def views(self):
        """Every window of the session: [{"pid", "app_id", "name", "rect": (x, y, w, h)}]."""
        found = []

        def walk(node):
            if node.get("pid"):
                r = node["rect"]
                found.append({"pid": node["pid"], "app_id": node.get("app_id"),
                              "name": node.get("name"),
                              "rect": (r["x"], r["y"], r["width"], r["height"])})
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(self.run(["swaymsg", "-r", "-t", "get_tree"])))
        return found

    # ---- Screenshots

    def screenshot(self, with_pointer=False):
        """Every output in one picture of the box around them (grim's own layout)."""
        args = ["grim", "-t", "ppm"] + (["-c"] if with_pointer else []) + ["-"]
        shot = read_ppm(self.run(args, binary=True))
        _left, _top, width, height = self.area()
        if (shot.width, shot.height) != (width, height):
            raise WaylandError(f"a {shot.width}x{shot.height} screenshot of a {width}x{height} "
                               "layout")
        return shot
