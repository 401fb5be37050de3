"""Changes the size of a private Xvfb's screen the way a monitor change does, through RandR.

Xvfb's screen can be made any size up to the one it started with; a size is a mode that must
first be made and given to its one output, "screen". Modes live as long as the server (it runs
with -noreset), so each size is made once."""

import re

OUTPUT = "screen"
MONITOR_COUNT = re.compile(r"Monitors:\s*(\d+)")


def _mode_name(width, height):
    return f"vantusav-{width}x{height}"


def set_size(x, width, height):
    """The screen (root window and its one monitor) becomes width x height."""
    name = _mode_name(width, height)
    if name not in x.run(["xrandr", "--query"]):
        # A mode's timings do not matter to Xvfb; only its size does.
        x.run(["xrandr", "--newmode", name, "0", str(width), "0", "0", "0", str(height), "0",
               "0", "0"])
        x.run(["xrandr", "--addmode", OUTPUT, name])
    x.run(["xrandr", "--output", OUTPUT, "--mode", name, "--fb", f"{width}x{height}"])


def set_monitors(x, rects):
    """RandR monitors over the one output, as a desk with several monitors shows them: each
    (x, y, width, height) in the root window."""
    for number, (mx, my, w, h) in enumerate(rects):
        # The first takes the output's place; the others are monitors without an output.
        output = OUTPUT if number == 0 else "none"
        x.run(["xrandr", "--setmonitor", f"vantusav-{number}", f"{w}/{w}x{h}/{h}+{mx}+{my}",
               output])


def switch_off(x):
    """Takes the one output off: RandR then knows no monitor, and the root window stays as it
    was (xrandr's attempt to shrink it fails, which is what is wanted here)."""
    x.run(["xrandr", "--output", OUTPUT, "--off"], check=False)


def monitor_count(x):
    m = MONITOR_COUNT.search(x.run(["xrandr", "--listmonitors"]))
    return int(m.group(1)) if m else None


def root_size(x):
    out = x.run(["xwininfo", "-root"])
    width = int(re.search(r"Width:\s*(\d+)", out).group(1))
    height = int(re.search(r"Height:\s*(\d+)", out).group(1))
    return width, height
