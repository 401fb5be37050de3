"""sway inside sway: an outer sway on its headless back end (no X server, two outputs side by side,
1024x768 and 640x768), and the session's own sway on its Wayland back end as a client of the
outer one, with two outputs that are windows of the outer sway, each alone on one of its outputs
(so the same size and place). A variant whose outer sway runs in an X server gives the inner
one a keyboard. Closing such a window takes
that output away, as unplugging a monitor does, which sway's X11 and headless back ends cannot.

The session is a WaylandSession whose compositor is the inner sway: swaymsg, grim and the
program under test talk to it. There is no X server, so no input; the tests here only look."""

import os
import subprocess

import children
from xserver import XServer
from waiting import wait_until
from waylandsession import (OUTPUT_SECONDS, SWAY_START_SECONDS, WaylandError, WaylandSession,
                            require_tools, sway_config)

OUTPUT_HEIGHT = 768
# (inner output, x, width): each a window of the outer sway alone on an output of the outer sway,
# as wide as it.
OUTPUTS = (("WL-1", 0, 1024), ("WL-2", 1024, 640))
# The outer sway's window for each output of the inner one, as wlroots names it.
WINDOW_TITLE = "wlroots - {}"


def outer_config(prefix):
    """`prefix`: the outer outputs' names but their number (HEADLESS-, X11-)."""
    lines = ["# The outer session: each window of the inner sway alone on an output of its own,",
             "# without borders or gaps.", "default_border none", "default_floating_border none"]
    for number, (inner, x, width) in enumerate(OUTPUTS, start=1):
        lines += [f"output {prefix}{number} resolution {width}x{OUTPUT_HEIGHT} position {x} 0",
                  f"workspace {number} output {prefix}{number}",
                  f'for_window [title="{WINDOW_TITLE.format(inner)}"] '
                  f"move container to workspace {number}"]
    return "\n".join(lines) + "\n"


def inner_config():
    return sway_config() + "".join(f"output {inner} position {x} 0\n" for inner, x, _w in OUTPUTS)


class NestedSwaySession(WaylandSession):
    OUTER_PREFIX = "HEADLESS-"

    def outer_backend_env(self):
        return {"WLR_BACKENDS": "headless", "WLR_HEADLESS_OUTPUTS": str(len(OUTPUTS)),
                "WLR_LIBINPUT_NO_DEVICES": "1"}

    def __init__(self, log_dir):
        super().__init__(log_dir)
        self._outer = None
        self._outer_env = None

    def start(self):
        require_tools()
        self.make_dirs("nested-sway")
        self.outer_runtime = self.private_dir("outer-runtime")
        outer_config_path = self._write("outer.config", outer_config(self.OUTER_PREFIX))
        config = self._write("sway.config", inner_config())
        self._outer_env = dict(self.env, XDG_RUNTIME_DIR=self.outer_runtime,
                               SWAYSOCK=os.path.join(self.outer_runtime, "sway.sock"),
                               WLR_RENDERER="pixman", **self.outer_backend_env())
        with open(os.path.join(self.log_dir, "outer-sway.log"), "w") as log:
            self._outer = self.spawn(["sway", "-c", outer_config_path], env=self._outer_env,
                                     stdout=log, stderr=subprocess.STDOUT)
        outer_socket = wait_until(lambda: self._outer_socket(), SWAY_START_SECONDS,
                                  f"the outer sway to start (see {self.log_dir}/outer-sway.log)",
                                  error=WaylandError)
        inner_env = dict(self.env, WAYLAND_DISPLAY=os.path.join(self.outer_runtime, outer_socket),
                         WLR_BACKENDS="wayland", WLR_WL_OUTPUTS=str(len(OUTPUTS)),
                         WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        with open(os.path.join(self.log_dir, "sway.log"), "w") as log:
            self._sway = self.spawn(["sway", "-c", config], env=inner_env, stdout=log,
                                    stderr=subprocess.STDOUT)
        self._wait_for_sway()
        self.env["WAYLAND_DISPLAY"] = self._wayland_socket()
        wanted = {inner: (x, 0, width, OUTPUT_HEIGHT) for inner, x, width in OUTPUTS}
        wait_until(lambda: self.outputs() == wanted, OUTPUT_SECONDS,
                   lambda: f"the outputs placed as {wanted}: {self.outputs()}",
                   error=WaylandError)

    def _write(self, name, text):
        path = os.path.join(self.root, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o644)
        return path

    def _outer_socket(self):
        if self._outer.poll() is not None:
            raise WaylandError(f"the outer sway ended with {self._outer.returncode} "
                               f"(see {self.log_dir}/outer-sway.log)")
        names = sorted(n for n in os.listdir(self.outer_runtime)
                       if n.startswith("wayland-") and not n.endswith(".lock"))
        return names[0] if names else None

    def remove_output(self, name):
        """Closes the outer sway's window of the output: the inner sway loses that output, and
        the others stay as they were."""
        before = self.outputs()
        self._outer_command(f'[title="{WINDOW_TITLE.format(name)}"]', "kill")
        wait_until(lambda: name not in self.outputs(), OUTPUT_SECONDS,
                   lambda: f"output {name} to go: {self.outputs()}", error=WaylandError)
        left = {n: r for n, r in before.items() if n != name}
        if self.outputs() != left:
            raise WaylandError(f"the outputs left changed: {self.outputs()}, were {before}")
        # The outer keyboard's focus on a window of the inner sway, as a keyboard is always the
        # inner sway's own where it is the machine's.
        self._outer_command(f'[title="{WINDOW_TITLE.format(next(iter(left)))}"]', "focus")

    def _outer_command(self, *args):
        process = self.spawn(["swaymsg", *args], env=self._outer_env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out, err = process.communicate(timeout=OUTPUT_SECONDS)
        if process.returncode != 0:
            raise WaylandError(f"the outer sway's {args} failed: {out!r} {err!r}")

    def x_server_pid(self):
        if self.x is None:
            raise WaylandError("this nested sway session has no X server")
        return super().x_server_pid()

    def close(self):
        self.stop_compositor()  # the inner one first: it is the outer one's client
        if self._outer is not None:
            children.stop(self._outer)
            self._outer = None
        super().close()


class NestedSwayWithKeyboard(NestedSwaySession):
    """The outer sway on its X11 back end inside a private Xvfb instead, without a panel: its
    keyboard, which the inner sway gets through its Wayland back end, is typed at with xdotool
    on that X server. (The pointer is not used: the outer outputs' X windows stay where sway's
    X11 back end puts them.)"""

    OUTER_PREFIX = "X11-"

    def outer_backend_env(self):
        return {"WLR_BACKENDS": "x11", "WLR_X11_OUTPUTS": str(len(OUTPUTS)),
                "WLR_LIBINPUT_NO_DEVICES": "1", "DISPLAY": self.x.display}

    def start(self):
        self.x = XServer(sum(w for _n, _x, w in OUTPUTS), OUTPUT_HEIGHT, self.log_dir)
        self.x.start()
        super().start()
