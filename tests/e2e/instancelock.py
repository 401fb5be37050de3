"""The saver's single-instance lock as a test meets it from outside: on X a selection of the
server's that the running saver owns, in a Wayland session a file beside the compositor's socket.
A test that needs two savers on one display lets the first one's lock go, as only a client of
the display (or the user who owns the directory) can."""

import os
import sys

X_LOCK_SELECTION = "_VANTUSAV_SAVER"

# The X part runs as a client of its own (libxcb through ctypes), so that the server's cookie
# comes from the environment given to it.
X_LOCK_TOOL = r"""
import ctypes, sys

xcb = ctypes.CDLL("libxcb.so.1")
P = ctypes.c_void_p


class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class Reply(ctypes.Structure):
    # An intern-atom or get-selection-owner reply: the value after the header.
    _fields_ = [("response_type", ctypes.c_uint8), ("pad", ctypes.c_uint8),
                ("sequence", ctypes.c_uint16), ("length", ctypes.c_uint32),
                ("value", ctypes.c_uint32)]


xcb.xcb_connect.restype = P
xcb.xcb_connect.argtypes = [ctypes.c_char_p, P]
xcb.xcb_connection_has_error.argtypes = [P]
xcb.xcb_intern_atom.restype = Cookie
xcb.xcb_intern_atom.argtypes = [P, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(Reply)
xcb.xcb_intern_atom_reply.argtypes = [P, Cookie, P]
xcb.xcb_get_selection_owner.restype = Cookie
xcb.xcb_get_selection_owner.argtypes = [P, ctypes.c_uint32]
xcb.xcb_get_selection_owner_reply.restype = ctypes.POINTER(Reply)
xcb.xcb_get_selection_owner_reply.argtypes = [P, Cookie, P]
xcb.xcb_set_selection_owner.restype = Cookie
xcb.xcb_set_selection_owner.argtypes = [P, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
xcb.xcb_flush.argtypes = [P]

what, name = sys.argv[1], sys.argv[2].encode()
c = xcb.xcb_connect(None, None)
if xcb.xcb_connection_has_error(c):
    print("refused")
    sys.exit(0)
atom = xcb.xcb_intern_atom_reply(c, xcb.xcb_intern_atom(c, 0, len(name), name), None)
selection = atom.contents.value
if what == "let-go":
    xcb.xcb_set_selection_owner(c, 0, selection, 0)
owner = xcb.xcb_get_selection_owner_reply(c, xcb.xcb_get_selection_owner(c, selection), None)
print(owner.contents.value)
"""


def x_lock_tool(what):
    """The command line of the X part: `what` "owner" prints the owner's window (0: none),
    "let-go" makes the selection free first; either prints "refused" when the server lets the
    client in no further."""
    return [sys.executable, "-c", X_LOCK_TOOL, what, X_LOCK_SELECTION]


def x_lock_owner(x):
    """The window that holds the lock of the X server `x` (an XServer); 0 when none does."""
    return int(x.run(x_lock_tool("owner")))


def let_go_of_x_lock(x):
    """Makes the lock of `x` free, so that another saver can start beside the one that held
    it."""
    left = int(x.run(x_lock_tool("let-go")))
    if left != 0:
        raise RuntimeError(f"the X lock is still owned, by window {left:#x}")


def wayland_lock_file(runtime, socket_name):
    """The lock file of the compositor whose socket `socket_name` lies in `runtime`."""
    return os.path.join(runtime, f"vantusav-{socket_name}.lock")


def let_go_of_wayland_lock(runtime, socket_name):
    """Takes the lock file away from under the running saver (which keeps its lock on the file
    taken away), so that the next start makes a new one and runs too."""
    os.unlink(wayland_lock_file(runtime, socket_name))
