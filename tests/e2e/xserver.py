"""A private X server (Xvfb on a display of its own) with an optional window manager (openbox)."""

import os
import select
import shutil
import subprocess
import tempfile
import time

import children
import xwindows
from waiting import wait_until

SERVER_START_SECONDS = 20
WM_START_SECONDS = 20
# openbox names itself on the root window before it handles map requests, and a window mapped
# in between stays unmapped for good; a probe window shows when it really manages windows.
PROBE_SECONDS = 1
PROBE = ("xlogo", "-geometry", "50x50+0+0")
PROBE_CLASS = "xlogo"
POLL_SECONDS = 0.05
TOOL_SECONDS = 20
COLOR_DEPTH = 24

CLIENT_TOOLS = ("xwininfo", "xprop", "xwd", "xdotool")
COOKIE_BYTES = 16
COOKIE_PROTOCOL = "MIT-MAGIC-COOKIE-1"


class XError(RuntimeError):
    pass


def require_tools(names):
    """Missing tools are an error: the set-up script installs them, a skip would hide that."""
    missing = [name for name in names if shutil.which(name) is None]
    if missing:
        raise XError("missing programs: " + ", ".join(missing) + " (scripts/setup.sh installs "
                     "them: xvfb, x11-utils, x11-apps, xdotool, openbox)")


class XServer:
    """Xvfb on the first free display; `with_wm` adds openbox, waited for until it manages.
    `cookie` lets in only clients with the server's authorisation cookie, as a desktop's X
    server does: `authority` is then the file that holds it (XAUTHORITY), in env() too."""

    def __init__(self, width, height, log_dir, with_wm=False, cookie=False):
        self.width = width
        self.height = height
        self.log_dir = log_dir
        self.with_wm = with_wm
        self.cookie = cookie
        self.display = None
        self.authority = None
        self._server = None
        self._wm = None
        self._auth_dir = None

    def start(self):
        require_tools(("Xvfb",) + CLIENT_TOOLS + (("openbox", PROBE[0]) if self.with_wm else ())
                      + (("xauth",) if self.cookie else ()))
        self._start_server()
        if self.with_wm:
            self._start_wm()

    def close(self):
        if self._wm is not None:
            children.stop(self._wm)
            self._wm = None
        if self._server is not None:
            children.stop(self._server)
            self._server = None
        if self._auth_dir is not None:
            shutil.rmtree(self._auth_dir, ignore_errors=True)
            self._auth_dir = None

    @property
    def pid(self):
        """The server's process id, for reading its load."""
        return self._server.pid

    def env(self):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": self.display}
        if self.authority is not None:
            env["XAUTHORITY"] = self.authority
        return env

    def run(self, args, timeout=TOOL_SECONDS, check=True, binary=False):
        """Runs an X client against this server; returns its standard output."""
        done = subprocess.run(args, env=self.env(), capture_output=True, timeout=timeout,
                              text=not binary)
        if check and done.returncode != 0:
            raise XError(f"{' '.join(args)} failed with {done.returncode}: {done.stderr!r}")
        return done.stdout if check else done

    def _log(self, name):
        return open(os.path.join(self.log_dir, name), "w")

    def _add_cookie(self, path, display, cookie):
        subprocess.run(["xauth", "-q", "-f", path, "add", display, COOKIE_PROTOCOL, cookie],
                       check=True, capture_output=True, timeout=TOOL_SECONDS)

    def _start_server(self):
        auth = []
        if self.cookie:
            self._auth_dir = tempfile.mkdtemp(prefix="vantusav-xauth-")
            cookie = os.urandom(COOKIE_BYTES).hex()
            # The server takes every entry of its file, whatever display it names; the clients'
            # file names the display, known only once the server runs.
            server_file = os.path.join(self._auth_dir, "server")
            self._add_cookie(server_file, ":0", cookie)
            auth = ["-auth", server_file]
        read_end, write_end = os.pipe()
        try:
            with self._log("Xvfb.log") as log:
                self._server = children.spawn(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     f"{self.width}x{self.height}x{COLOR_DEPTH}", "-nolisten", "tcp", "-noreset",
                     *auth],
                    pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT)
            os.close(write_end)
            write_end = None
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = f":{number}"
        if self.cookie:
            self.authority = os.path.join(self._auth_dir, "clients")
            self._add_cookie(self.authority, self.display, cookie)

    def _read_display_number(self, read_end):
        # Xvfb writes the display number once it accepts connections.
        text = b""
        deadline = time.monotonic() + SERVER_START_SECONDS
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0:
                raise XError(f"Xvfb gave no display number within {SERVER_START_SECONDS} s")
            ready, _, _ = select.select([read_end], [], [], left)
            if ready:
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise XError(f"Xvfb ended with {self._server.wait()} before it was ready "
                                 f"(see {self.log_dir}/Xvfb.log)")
                text += chunk
        return int(text.strip())

    def _start_wm(self):
        with self._log("openbox.log") as log:
            self._wm = children.spawn(["openbox", "--sm-disable"], env=self.env(), stdout=log,
                                      stderr=subprocess.STDOUT)

        def taken_over():
            if self._wm.poll() is not None:
                raise XError(f"openbox ended with {self._wm.returncode} "
                             f"(see {self.log_dir}/openbox.log)")
            return self._wm_has_taken_over()

        wait_until(taken_over, WM_START_SECONDS, "openbox to take over the screen", error=XError)
        # Each probe waits a while of its own.
        wait_until(self._wm_maps_a_probe, WM_START_SECONDS, "openbox to map a window", poll=0,
                   error=XError)

    def _wm_maps_a_probe(self):
        probe = children.spawn(list(PROBE), env=self.env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + PROBE_SECONDS
            while not xwindows.viewable_windows(self, PROBE_CLASS):
                if time.monotonic() > deadline:
                    return False
                time.sleep(POLL_SECONDS)
            return True
        finally:
            children.stop(probe)
            # Gone from the screen before any test looks at it.
            deadline = time.monotonic() + PROBE_SECONDS
            while xwindows.viewable_windows(self, PROBE_CLASS) and time.monotonic() < deadline:
                time.sleep(POLL_SECONDS)

    def _wm_has_taken_over(self):
        # The window manager announces itself by this property on the root window.
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout
        return "window id #" in out
