"""Looks at an X server and drives it through libX11 and libXtst (ctypes), quickly enough to poll
every millisecond; the command-line tools take several milliseconds a call."""

import ctypes
from ctypes import (CFUNCTYPE, POINTER, Structure, byref, c_char_p, c_int, c_long, c_uint,
                    c_ulong, c_void_p)
from dataclasses import dataclass

IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
XA_CARDINAL = 6
LSB_FIRST = 0
BITS_PER_PIXEL = 32  # depth 24 on Xvfb
BYTES_PER_PIXEL = 4
CHANNEL_MASK = 0xFF
CURRENT_SCREEN = -1
PID_PROPERTY = b"_NET_WM_PID"


class XProbeError(RuntimeError):
    pass


class _WindowAttributes(Structure):
    _fields_ = [("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int),
                ("border_width", c_int), ("depth", c_int), ("visual", c_void_p),
                ("root", c_ulong), ("window_class", c_int), ("bit_gravity", c_int),
                ("win_gravity", c_int), ("backing_store", c_int), ("backing_planes", c_ulong),
                ("backing_pixel", c_ulong), ("save_under", c_int), ("colormap", c_ulong),
                ("map_installed", c_int), ("map_state", c_int), ("all_event_masks", c_long),
                ("your_event_mask", c_long), ("do_not_propagate_mask", c_long),
                ("override_redirect", c_int), ("screen", c_void_p)]


class _Image(Structure):
    # Only the leading fields are read; the library's private ones follow.
    _fields_ = [("width", c_int), ("height", c_int), ("xoffset", c_int), ("format", c_int),
                ("data", c_void_p), ("byte_order", c_int), ("bitmap_unit", c_int),
                ("bitmap_bit_order", c_int), ("bitmap_pad", c_int), ("depth", c_int),
                ("bytes_per_line", c_int), ("bits_per_pixel", c_int), ("red_mask", c_ulong),
                ("green_mask", c_ulong), ("blue_mask", c_ulong)]


_ERROR_HANDLER_TYPE = CFUNCTYPE(c_int, c_void_p, c_void_p)


@_ERROR_HANDLER_TYPE
def _ignore_error(_display, _event):
    # A window that has gone between two requests is an answer here, not a failure; the
    # library's own handler would end the process.
    return 0


def _load():
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = c_void_p
    x11.XOpenDisplay.argtypes = [c_char_p]
    x11.XCloseDisplay.argtypes = [c_void_p]
    x11.XDefaultRootWindow.restype = c_ulong
    x11.XDefaultRootWindow.argtypes = [c_void_p]
    x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER_TYPE]
    x11.XSetErrorHandler.restype = c_void_p
    x11.XInternAtom.restype = c_ulong
    x11.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
    x11.XQueryTree.argtypes = [c_void_p, c_ulong, POINTER(c_ulong), POINTER(c_ulong),
                               POINTER(POINTER(c_ulong)), POINTER(c_uint)]
    x11.XGetWindowAttributes.argtypes = [c_void_p, c_ulong, POINTER(_WindowAttributes)]
    x11.XGetWindowProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_long, c_long, c_int,
                                       c_ulong, POINTER(c_ulong), POINTER(c_int),
                                       POINTER(c_ulong), POINTER(c_ulong), POINTER(c_void_p)]
    x11.XTranslateCoordinates.argtypes = [c_void_p, c_ulong, c_ulong, c_int, c_int,
                                          POINTER(c_int), POINTER(c_int), POINTER(c_ulong)]
    x11.XGetImage.restype = POINTER(_Image)
    x11.XGetImage.argtypes = [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint, c_ulong, c_int]
    x11.XFree.argtypes = [c_void_p]
    x11.XSync.argtypes = [c_void_p, c_int]
    x11.XSetWindowBackground.argtypes = [c_void_p, c_ulong, c_ulong]
    x11.XClearWindow.argtypes = [c_void_p, c_ulong]
    x11.XStringToKeysym.restype = c_ulong
    x11.XStringToKeysym.argtypes = [c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [c_void_p, c_ulong]
    xtst.XTestQueryExtension.argtypes = [c_void_p, POINTER(c_int), POINTER(c_int),
                                         POINTER(c_int), POINTER(c_int)]
    xtst.XTestFakeKeyEvent.argtypes = [c_void_p, c_uint, c_int, c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [c_void_p, c_uint, c_int, c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [c_void_p, c_int, c_int, c_int, c_ulong]
    x11.XSetErrorHandler(_ignore_error)
    return x11, xtst


@dataclass(frozen=True)
class WindowState:
    id: int
    x: int  # relative to the parent
    y: int
    width: int
    height: int
    viewable: bool
    override_redirect: bool


class XProbe:
    """One connection to one display."""

    def __init__(self, display):
        self._x11, self._xtst = _load()
        self._dpy = self._x11.XOpenDisplay(display.encode())
        if not self._dpy:
            raise XProbeError(f"cannot open display {display}")
        self.root = self._x11.XDefaultRootWindow(self._dpy)
        numbers = [c_int() for _ in range(4)]
        if not self._xtst.XTestQueryExtension(self._dpy, *(byref(n) for n in numbers)):
            raise XProbeError(f"display {display} has no XTEST extension")
        self._pid_atom = self._x11.XInternAtom(self._dpy, PID_PROPERTY, 0)
        root = self.window(self.root)
        self.screen_size = (root.width, root.height)

    def close(self):
        if self._dpy:
            self._x11.XCloseDisplay(self._dpy)
            self._dpy = None

    # ---- Windows

    def window(self, wid):
        """The window's state, or None when it has gone."""
        a = _WindowAttributes()
        if not self._x11.XGetWindowAttributes(self._dpy, wid, byref(a)):
            return None
        return WindowState(wid, a.x, a.y, a.width, a.height, a.map_state == IS_VIEWABLE,
                           bool(a.override_redirect))

    def children(self, wid):
        root, parent = c_ulong(), c_ulong()
        kids, count = POINTER(c_ulong)(), c_uint()
        if not self._x11.XQueryTree(self._dpy, wid, byref(root), byref(parent), byref(kids),
                                    byref(count)):
            return []
        try:
            return [kids[i] for i in range(count.value)]
        finally:
            if kids:
                self._x11.XFree(kids)

    def pid_of(self, wid):
        """The process id the window's owner put on it, or None."""
        actual_type, actual_format = c_ulong(), c_int()
        items, after, data = c_ulong(), c_ulong(), c_void_p()
        status = self._x11.XGetWindowProperty(self._dpy, wid, self._pid_atom, 0, 1, 0,
                                              XA_CARDINAL, byref(actual_type),
                                              byref(actual_format), byref(items), byref(after),
                                              byref(data))
        try:
            if status != 0 or items.value < 1 or actual_format.value != 32:
                return None
            return ctypes.cast(data, POINTER(c_ulong))[0]  # format 32 comes as longs
        finally:
            if data:
                self._x11.XFree(data)

    def windows_of(self, pid):
        """Every window anywhere in the tree that carries this process id."""
        found, pending = [], [self.root]
        while pending:
            for kid in self.children(pending.pop()):
                if self.pid_of(kid) == pid:
                    found.append(kid)
                pending.append(kid)
        return found

    def top_windows_of(self, pid):
        """The root's own children that carry this process id (no window manager's frame)."""
        return [kid for kid in self.children(self.root) if self.pid_of(kid) == pid]

    def to_root(self, wid, x, y):
        """Window coordinates as root (screen) coordinates, or None when the window has gone."""
        rx, ry, child = c_int(), c_int(), c_ulong()
        if not self._x11.XTranslateCoordinates(self._dpy, wid, self.root, x, y, byref(rx),
                                               byref(ry), byref(child)):
            return None
        return rx.value, ry.value

    # ---- Pixels on the screen

    def _rgb_planes(self, x, y, width, height):
        """The red, green and blue bytes of a screen region, as three byte strings."""
        image = self._x11.XGetImage(self._dpy, self.root, x, y, width, height, ALL_PLANES,
                                    Z_PIXMAP)
        if not image:
            raise XProbeError(f"cannot read the screen region {width}x{height}+{x}+{y}")
        try:
            im = image.contents
            if im.bits_per_pixel != BITS_PER_PIXEL:
                raise XProbeError(f"{im.bits_per_pixel} bits per pixel is not supported")
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            row_bytes = im.width * BYTES_PER_PIXEL
            if im.bytes_per_line != row_bytes:
                raw = b"".join(raw[r * im.bytes_per_line:r * im.bytes_per_line + row_bytes]
                               for r in range(im.height))
            lsb_first = im.byte_order == LSB_FIRST
            planes = []
            for mask in (im.red_mask, im.green_mask, im.blue_mask):
                planes.append(raw[_channel_byte(mask, lsb_first)::BYTES_PER_PIXEL])
            return planes
        finally:
            self._x11.XFree(image.contents.data)
            self._x11.XFree(image)

    def paint_root(self, rgb):
        """Gives the desktop a plain colour, so that a black window can be told from it."""
        r, g, b = rgb
        self._x11.XSetWindowBackground(self._dpy, self.root, (r << 16) | (g << 8) | b)
        self._x11.XClearWindow(self._dpy, self.root)
        self.sync()

    def is_black(self, x, y, width, height):
        return all(plane.count(0) == len(plane) for plane in self._rgb_planes(x, y, width, height))

    def has_colour(self, x, y, width, height):
        """True when some pixel of the region is not black."""
        return not self.is_black(x, y, width, height)

    # ---- Input, as a user's (the server cannot tell it from a real device)

    def key(self, name):
        code = self._x11.XKeysymToKeycode(self._dpy, self._x11.XStringToKeysym(name.encode()))
        if not code:
            raise XProbeError(f"no key for {name!r}")
        self._xtst.XTestFakeKeyEvent(self._dpy, code, 1, 0)
        self._xtst.XTestFakeKeyEvent(self._dpy, code, 0, 0)
        self.sync()

    def move_pointer(self, x, y):
        self._xtst.XTestFakeMotionEvent(self._dpy, CURRENT_SCREEN, x, y, 0)
        self.sync()

    def click(self, button=1):
        self._xtst.XTestFakeButtonEvent(self._dpy, button, 1, 0)
        self._xtst.XTestFakeButtonEvent(self._dpy, button, 0, 0)
        self.sync()

    def sync(self):
        """Returns once the server has handled every request sent so far."""
        self._x11.XSync(self._dpy, 0)


def _channel_byte(mask, lsb_first):
    for index in range(BYTES_PER_PIXEL):
        if mask == CHANNEL_MASK << (8 * index):
            return index if lsb_first else BYTES_PER_PIXEL - 1 - index
    raise XProbeError(f"colour mask {mask:#x} is not one whole byte")
