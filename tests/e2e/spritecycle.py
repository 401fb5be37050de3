"""Follows a sampled sequence of sprite views through the box's 16-step turn."""

import os
import re

# The program's turn, as the window shows it and the picture generator draws it.
TURN_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                           "src", "sprite", "SpriteTurn.h")
PICTURE_PREFIX = "ImageSkelbin"


def _block(text, name):
    """The text between the braces that follow `name`."""
    found = re.search(name + r"\b[^{]*\{(.*?)\}", text, re.DOTALL)
    if not found:
        raise ValueError(f"{TURN_HEADER} has no {name}")
    return found.group(1)


def read_turn(path=TURN_HEADER):
    """The view shown at each step of the turn, each named as its picture is without
    "ImageSkelbin" ("Front", "34")."""
    with open(path, encoding="utf-8") as header:
        text = header.read()
    frames = re.findall(r"\b(\w+),", _block(text, "enum class TSpriteFrame") + ",")
    pictures = re.findall(r'"' + PICTURE_PREFIX + r'(\w+)"', _block(text, "kSpriteFramePictures"))
    turn = re.findall(r"TSpriteFrame::(\w+)", _block(text, "kTurn"))
    if len(frames) != len(pictures) or not turn:
        raise ValueError(f"{path}: {len(frames)} frames, {len(pictures)} pictures")
    return tuple(pictures[frames.index(frame)] for frame in turn)


CYCLE = read_turn()
BEFORE_FIRST = len(CYCLE) - 1  # the slot before "Front", for a run whose start was seen blank


class CycleError(AssertionError):
    pass


class CycleFollower:
    """Takes views one by one, each new one at most `max_steps` ahead of the last.

    The same view recurs within the cycle, so every position the views seen so far allow
    is kept, with the fewest steps that lead to it.
    """

    def __init__(self, seen_start):
        # Step count per possible position of the last view; None until the first view.
        self._positions = {BEFORE_FIRST: -1} if seen_start else None
        self.views = []

    def observe(self, view, max_steps):
        if self.views and view == self.views[-1]:
            return
        if self._positions is None:
            self._positions = {p: 0 for p, v in enumerate(CYCLE) if v == view}
            if not self._positions:
                raise CycleError(f"{view!r} is not a view of the turn")
        else:
            self._positions = self._advance(view, max_steps)
        self.views.append(view)

    def _advance(self, view, max_steps):
        reached = {}
        for position, steps in self._positions.items():
            for ahead in range(1, max_steps + 1):
                nxt = (position + ahead) % len(CYCLE)
                if CYCLE[nxt] == view:
                    total = steps + ahead
                    reached[nxt] = min(total, reached.get(nxt, total))
        if not reached:
            raise CycleError(f"{view!r} cannot follow {self.views[-3:] or ['the start']} "
                             f"within {max_steps} steps; views so far: {self.views}")
        return reached

    @property
    def steps(self):
        """The fewest steps of the turn that the views seen so far span."""
        return min(self._positions.values()) if self._positions else 0
