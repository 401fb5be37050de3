"""The program's pictures as it shows them, read from the assets, and the sprite classifier."""

import os

from bmp4 import read_bmp4
from rgbimage import BLACK
from spritefinder import SpriteFinder

SPRITE_VIEWS = ("Front", "Front5", "Front6", "Front7", "Front8", "Right", "Left", "Sides",
                "Corner", "34", "14")
SPRITE_WIDTH = 135
SPRITE_HEIGHT = 269
BLANK = "blank"


class Pictures:
    def __init__(self, assets_dir):
        self.sprites = {view: read_bmp4(os.path.join(assets_dir, f"ImageSkelbin{view}.bmp"))
                        for view in SPRITE_VIEWS}
        self.logo = read_bmp4(os.path.join(assets_dir, "ImageVantu.bmp"))
        distinct = {image.rgb for image in self.sprites.values()}
        if len(distinct) != len(SPRITE_VIEWS):
            raise ValueError("two sprite views are one picture: samples could not tell them apart")
        if any(image.is_uniform(BLACK) for image in self.sprites.values()):
            raise ValueError("a sprite view is plain black: it could not be told from no picture")

    def sprite_finder(self, factor=1):
        """Finds one of the views, each pixel shown as a factor x factor block."""
        return SpriteFinder({view: image if factor == 1 else image.enlarged(factor)
                             for view, image in self.sprites.items()})

    def classify_sprite(self, region):
        """The view in a sprite-sized region: BLANK for plain black, None for anything else."""
        if region.is_uniform(BLACK):
            return BLANK
        for view, image in self.sprites.items():
            if region == image:
                return view
        return None
