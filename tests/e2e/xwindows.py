"""Reads windows back from an X server (xwininfo, xprop, xwd) and drives it (xdotool)."""

import contextlib
import re
import time
from dataclasses import dataclass

from xserver import XError
from xwdimage import decode_xwd

TREE_LINE = re.compile(
    r'^\s*(0x[0-9a-fA-F]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+'
    r'(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$')
QUOTED = re.compile(r'"([^"]*)"')
VIEWABLE = "IsViewable"
LISTING_ATTEMPTS = 5
SCREENSHOT_ATTEMPTS = 5
SCREENSHOT_RETRY_SECONDS = 0.1


@dataclass(frozen=True)
class Window:
    id: int
    name: str
    wm_class: tuple
    x: int  # absolute position of the window's own area (without a frame)
    y: int
    width: int
    height: int

    @property
    def hex_id(self):
        return f"{self.id:#x}"


def _listing(x, args):
    # xwininfo gives up when a window goes while it walks the tree; then it is asked again.
    for _ in range(LISTING_ATTEMPTS - 1):
        done = x.run(args, check=False)
        if done.returncode == 0:
            return done.stdout
    return x.run(args)


def tree(x):
    """Every window below the root, as xwininfo lists it, each once.

    xwininfo walks the tree one query at a time: a window reparented meanwhile (into a host
    window, or into a window manager's frame) can be met at both places."""
    out = _listing(x, ["xwininfo", "-root", "-tree"])
    windows = []
    seen = set()
    for line in out.splitlines():
        m = TREE_LINE.match(line)
        if m:
            hex_id, name, klass, w, h, ax, ay = m.groups()
            wid = int(hex_id, 16)
            if wid in seen:
                continue
            seen.add(wid)
            windows.append(Window(wid, name or "", tuple(QUOTED.findall(klass)),
                                  int(ax), int(ay), int(w), int(h)))
    return windows


def _xwininfo(x, window):
    done = x.run(["xwininfo", "-id", window.hex_id], check=False)
    return done.stdout if done.returncode == 0 else None


def _field(info, label):
    m = re.search(label + r":\s*(-?\w+)", info)
    return m.group(1) if m else None


def map_state(x, window):
    """IsViewable, IsUnMapped, IsUnviewable, or None if the window has gone."""
    info = _xwininfo(x, window)
    return None if info is None else _field(info, "Map State")


def _placement(info):
    return tuple(int(_field(info, label)) for label in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def geometry(x, window):
    """The window's current absolute position and size, or None if it has gone."""
    info = _xwininfo(x, window)
    return None if info is None else _placement(info)


def override_redirect(x, window):
    """True when the window bypasses the window manager; None if it has gone."""
    info = _xwininfo(x, window)
    return None if info is None else _field(info, "Override Redirect State") == "yes"


def root_children(x):
    """The ids of the root window's children, the top-level windows (frames under a manager),
    the topmost first."""
    out = _listing(x, ["xwininfo", "-root", "-children"])
    return [int(m.group(1), 16) for m in (TREE_LINE.match(line) for line in out.splitlines())
            if m]


def parent_id(x, window_id):
    """The id of the window's parent, or None if the window has gone."""
    done = x.run(["xwininfo", "-children", "-id", f"{window_id:#x}"], check=False)
    m = re.search(r"Parent window id: (0x[0-9a-fA-F]+)", done.stdout)
    return int(m.group(1), 16) if done.returncode == 0 and m else None


def by_id(window_id):
    """A window known only by its id (name, class and place unread)."""
    return Window(window_id, "", (), 0, 0, 0, 0)


def viewable_geometry(x, window):
    """The window's absolute position and size while it is viewable, else None."""
    info = _xwininfo(x, window)
    if info is None or _field(info, "Map State") != VIEWABLE:
        return None
    return _placement(info)


def viewable_windows(x, wm_class):
    """The viewable windows whose WM_CLASS holds `wm_class`, placed as they are now.

    Place and map state come from one reading: a window manager may have framed and moved
    the window since the tree was listed.
    """
    found = []
    for w in tree(x):
        if wm_class not in w.wm_class:
            continue
        info = _xwininfo(x, w)
        if info is None or _field(info, "Map State") != VIEWABLE:
            continue
        found.append(Window(w.id, w.name, w.wm_class, *_placement(info)))
    return found


def prop(x, window, name):
    """The text of one property after the "=", or None when it is not set."""
    done = x.run(["xprop", "-id", window.hex_id, name], check=False)
    if done.returncode != 0:
        return None
    text = done.stdout.strip()
    if "=" not in text:
        return None  # "not found" or "no such atom"
    return text.split("=", 1)[1].strip()


def prop_strings(x, window, name):
    value = prop(x, window, name)
    return None if value is None else tuple(QUOTED.findall(value))


def prop_numbers(x, window, name):
    value = prop(x, window, name)
    return None if value is None else tuple(int(v) for v in re.findall(r"-?\d+", value))


def frame_extents(x, window):
    """(left, right, top, bottom) of the window manager's frame, or None without one."""
    return prop_numbers(x, window, "_NET_FRAME_EXTENTS")


def screenshot(x):
    # A window that a host unmaps, resizes or destroys during the read (xwd reads the colormaps
    # of the windows it finds) can fail it with BadMatch or BadWindow; the next read sees the
    # screen as it is then.
    for attempt in range(SCREENSHOT_ATTEMPTS):
        done = x.run(["xwd", "-root", "-silent"], binary=True, check=False)
        if done.returncode == 0:
            return decode_xwd(done.stdout)
        vanished = b"BadMatch" in done.stderr or b"BadWindow" in done.stderr
        if not vanished or attempt == SCREENSHOT_ATTEMPTS - 1:
            raise XError(f"xwd -root -silent failed with {done.returncode}: {done.stderr!r}")
        time.sleep(SCREENSHOT_RETRY_SECONDS)


def set_root_color(x, color):
    """Fills the root window with one colour (given as "#rrggbb"), so that bare screen shows."""
    x.run(["xsetroot", "-solid", color])


def pointer_position(x):
    out = x.run(["xdotool", "getmouselocation", "--shell"])
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def move_pointer(x, px, py):
    x.run(["xdotool", "mousemove", str(px), str(py)])


def click(x, px, py, button=1):
    move_pointer(x, px, py)
    x.run(["xdotool", "click", str(button)])


def keys(x, *names):
    x.run(["xdotool", "key", "--delay", "50", *names])


@contextlib.contextmanager
def held(x, name):
    """The key held down for the block, released after it whatever happens."""
    x.run(["xdotool", "keydown", name])
    try:
        yield
    finally:
        x.run(["xdotool", "keyup", name])


def reparented(x, window):
    """True once a window manager has put the window into a frame of its own."""
    done = x.run(["xwininfo", "-children", "-id", window.hex_id], check=False)
    return done.returncode == 0 and "Parent window id:" in done.stdout and \
        "(the root window)" not in done.stdout.split("Parent window id:", 1)[1].splitlines()[0]
