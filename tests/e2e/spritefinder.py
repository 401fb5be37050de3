"""Finds the one sprite picture on an otherwise black screen (or part of one).

The pictures have black margins, so what shows of a picture is its non-black core; the core's
place says where the whole picture must lie, and the whole picture is then compared exactly.
A picture cut off at an edge, two pictures, a half-drawn one or any other stray pixel is an error.
"""

from dataclasses import dataclass


class SpriteError(AssertionError):
    pass


@dataclass(frozen=True)
class Sighting:
    view: str
    x: int
    y: int
    width: int
    height: int

    @property
    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2


class SpriteFinder:
    def __init__(self, sprites):
        """`sprites`: view name -> RgbImage, all of one size."""
        self._sprites = []
        for view, image in sprites.items():
            core = image.non_black_bounds()
            if core is None:
                raise ValueError(f"sprite view {view} is plain black")
            self._sprites.append((view, image, core))
        self.width = self._sprites[0][1].width
        self.height = self._sprites[0][1].height

    def find(self, area):
        """The sighting in `area` (an RgbImage), None if it is plain black; SpriteError when it
        shows anything but exactly one whole sprite picture."""
        core = area.non_black_bounds()
        if core is None:
            return None
        cx, cy, cw, ch = core
        fits_core = False
        for view, image, (ox, oy, ow, oh) in self._sprites:
            if (ow, oh) != (cw, ch):
                continue
            x, y = cx - ox, cy - oy
            if x < 0 or y < 0 or x + image.width > area.width or y + image.height > area.height:
                fits_core = True
                continue
            if area.crop(x, y, image.width, image.height) == image:
                return Sighting(view, x, y, image.width, image.height)
        if fits_core:
            raise SpriteError(f"the picture at {cx},{cy} ({cw}x{ch} shown) is cut off by the "
                              f"edge of the {area.width}x{area.height} area")
        raise SpriteError(f"the {cw}x{ch} non-black region at {cx},{cy} of the "
                          f"{area.width}x{area.height} area is not exactly one sprite picture")
