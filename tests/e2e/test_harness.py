"""The harness's own judges: if these accepted wrong input, the end-to-end tests would too."""

import os
import struct
import unittest

from inifile import section_values
from motion import Sample, turns
from pictures import SPRITE_VIEWS, Pictures
from rgbimage import BYTES_PER_PIXEL, RgbImage
from spritecycle import CYCLE, CycleError, CycleFollower
from spritefinder import SpriteError, SpriteFinder
from xwdimage import decode_xwd


def follow(views, max_steps=1, seen_start=False):
    follower = CycleFollower(seen_start)
    for view in views:
        follower.observe(view, max_steps)
    return follower


class CycleFollowerTest(unittest.TestCase):
    def test_accepts_the_turn_in_order_and_counts_its_steps(self):
        self.assertEqual(follow(CYCLE * 2 + ("Front",), seen_start=True).steps, 2 * len(CYCLE))

    def test_repeated_samples_of_one_view_are_one_step(self):
        self.assertEqual(follow(["Front", "Front", "Front6", "Front6", "Right"]).steps, 2)

    def test_rejects_views_out_of_order(self):
        cases = [
            ("backwards", ["Front", "Front6", "Front"], 3),
            ("a view that is not in the turn", ["Front", "Upside"], 3),
            # After Sides, 34, Corner, 14 the next Sides is followed by 34, never by Front8 yet.
            ("Front8 one round of the plain faces early",
             ["Front7", "Sides", "34", "Corner", "14", "Sides", "Front8"], 1),
            ("a start seen blank that goes on with another view than Front", ["Front6"], 1),
        ]
        for label, views, max_steps in cases:
            with self.subTest(label), self.assertRaises(CycleError):
                follow(views, max_steps, seen_start=label.startswith("a start"))

    def test_a_skip_is_allowed_only_as_far_as_max_steps(self):
        self.assertEqual(follow(["Front", "Right"], max_steps=2).steps, 2)
        with self.assertRaises(CycleError):
            follow(["Front", "Right"], max_steps=1)


def xwd_bytes(pixels, bits_per_pixel, lsb_first, pad_bytes=0):
    """A one-row ZPixmap XWD image of (r, g, b) pixels with masks ff0000, ff00, ff."""
    pixel_bytes = bits_per_pixel // 8
    row = b""
    for r, g, b in pixels:
        value = (r << 16) | (g << 8) | b
        row += value.to_bytes(pixel_bytes, "little" if lsb_first else "big")
    row += b"\0" * pad_bytes
    name = b"test\0"
    header_size = 100 + len(name)
    fields = [header_size, 7, 2, 24, len(pixels), 1, 0, 0 if lsb_first else 1, 32, 0, 32,
              bits_per_pixel, len(row), 4, 0xFF0000, 0xFF00, 0xFF, 8, 256, 0,
              len(pixels), 1, 0, 0, 0]
    return struct.pack(">25I", *fields) + name + row


class XwdDecodeTest(unittest.TestCase):
    def test_colours_come_out_in_place_for_each_layout(self):
        pixels = [(0x12, 0x34, 0x56), (0xFF, 0x00, 0x80), (0x01, 0x02, 0x03)]
        for bits in (24, 32):
            for lsb_first in (True, False):
                with self.subTest(bits=bits, lsb_first=lsb_first):
                    image = decode_xwd(xwd_bytes(pixels, bits, lsb_first, pad_bytes=3))
                    self.assertEqual([image.pixel(x, 0) for x in range(3)], pixels)


class SettingsReadBackTest(unittest.TestCase):
    def test_section_and_keys_match_in_any_case_and_other_sections_stay_out(self):
        data = (b"[other]\nspeed=1\n[Vantu Skelbin Screen Saver]\r\n Speed = 8 \r\n"
                b"End Sound=yes\n[next]\nspeed=3\n")
        self.assertEqual(section_values(data, "VANTU SKELBIN SCREEN SAVER"),
                         {"speed": "8", "end sound": "yes"})

    def test_a_key_written_twice_is_an_error(self):
        with self.assertRaises(ValueError):
            section_values(b"[s]\nspeed=6\nSpeed=8\n", "s")


BLACK_PIXEL = b"\0\0\0"
RED = b"\xff\0\0"
GREEN = b"\0\xff\0"


def picture(rows):
    """A picture from strings, one character a pixel: '.' black, 'r' red, 'g' green."""
    colors = {".": BLACK_PIXEL, "r": RED, "g": GREEN}
    return RgbImage(len(rows[0]), len(rows), b"".join(colors[c] for row in rows for c in row))


def canvas(width, height, pastes=()):
    """A black picture with (image, x, y) pasted on it; parts outside are cut off."""
    rgb = bytearray(width * height * BYTES_PER_PIXEL)
    for image, px, py in pastes:
        for y in range(image.height):
            for x in range(image.width):
                if 0 <= px + x < width and 0 <= py + y < height:
                    at = ((py + y) * width + px + x) * BYTES_PER_PIXEL
                    rgb[at:at + BYTES_PER_PIXEL] = bytes(image.pixel(x, y))
    return RgbImage(width, height, rgb)


# Two views with black margins and cores of one size, told apart by their colours.
VIEWS = {
    "one": picture(["....", ".rg.", ".gr.", "...."]),
    "two": picture(["....", ".gr.", ".rg.", "...."]),
}


class SpriteFinderTest(unittest.TestCase):
    def test_finds_a_whole_picture_by_its_place_and_view(self):
        finder = SpriteFinder(VIEWS)
        self.assertIsNone(finder.find(canvas(12, 10)))
        for view, x, y in (("one", 3, 2), ("two", 0, 0), ("two", 8, 6)):
            with self.subTest(view=view, x=x, y=y):
                found = finder.find(canvas(12, 10, [(VIEWS[view], x, y)]))
                self.assertEqual((found.view, found.x, found.y), (view, x, y))

    def test_anything_but_one_whole_picture_is_an_error(self):
        cases = [
            ("margin cut off at the left", [(VIEWS["one"], -1, 2)]),
            ("margin cut off at the bottom", [(VIEWS["one"], 3, 7)]),
            ("core cut off at the right", [(VIEWS["one"], 10, 2)]),
            ("two pictures", [(VIEWS["one"], 0, 0), (VIEWS["two"], 7, 5)]),
            ("a stray pixel", [(VIEWS["one"], 0, 0), (picture(["r"]), 11, 9)]),
            ("a picture that is no view", [(picture(["....", ".rr.", ".rr.", "...."]), 3, 2)]),
        ]
        finder = SpriteFinder(VIEWS)
        for label, pastes in cases:
            with self.subTest(label), self.assertRaises(SpriteError):
                finder.find(canvas(12, 10, pastes))

    def test_an_enlarged_finder_takes_only_nearest_neighbour_doubling(self):
        doubled = SpriteFinder({view: image.enlarged(2) for view, image in VIEWS.items()})
        self.assertEqual(doubled.find(canvas(20, 20, [(VIEWS["two"].enlarged(2), 4, 6)])).view,
                         "two")
        with self.assertRaises(SpriteError):
            doubled.find(canvas(20, 20, [(VIEWS["two"], 4, 6)]))


class ShippedPicturesFinderTest(unittest.TestCase):
    """The finder with the program's own pictures, in their own colours: each whole view is
    found as itself, and a view drawn only in part is not taken for one."""

    WIDTH, HEIGHT = 400, 320
    X, Y = 37, 21

    @classmethod
    def setUpClass(cls):
        cls.pictures = Pictures(os.environ["VANTUSAV_ASSETS"])
        cls.finder = cls.pictures.sprite_finder()

    def test_each_view_on_black_is_found_whole_and_in_place(self):
        for view in SPRITE_VIEWS:
            with self.subTest(view=view):
                screen = canvas(self.WIDTH, self.HEIGHT,
                                [(self.pictures.sprites[view], self.X, self.Y)])
                found = self.finder.find(screen)
                self.assertEqual((found.view, found.x, found.y), (view, self.X, self.Y))

    def test_a_view_drawn_only_in_part_is_an_error(self):
        for view, nxt in zip(CYCLE, CYCLE[1:] + CYCLE[:1]):
            if view == nxt:
                continue
            whole = self.pictures.sprites[view]
            half = whole.height // 2
            top = whole.crop(0, 0, whole.width, half)
            torn = self.pictures.sprites[nxt].crop(0, half, whole.width, whole.height - half)
            cases = [
                ("top half only", [(top, self.X, self.Y)]),
                ("top of one view over the bottom of the next",
                 [(top, self.X, self.Y), (torn, self.X, self.Y + half)]),
            ]
            for label, pastes in cases:
                with self.subTest(view=view, case=label), self.assertRaises(SpriteError):
                    self.finder.find(canvas(self.WIDTH, self.HEIGHT, pastes))


def path(*xs, gap=0.2):
    """Samples along x, one every `gap` seconds."""
    return [Sample(i * gap, i * gap + gap / 2, x, 0) for i, x in enumerate(xs)]


class TurnsTest(unittest.TestCase):
    LIMIT = 1000
    STEP = 30

    def test_a_turn_at_the_far_edge_is_found_close_to_it(self):
        [(at, distance, allowed)] = turns(path(900, 950, 990, 960, 930), "x", self.LIMIT,
                                          self.STEP)
        self.assertEqual((at.x, distance), (990, 10))
        self.assertLessEqual(distance, allowed)

    def test_a_turn_in_the_middle_is_found_far_from_any_edge(self):
        [(at, distance, allowed)] = turns(path(400, 450, 500, 470), "x", self.LIMIT, self.STEP)
        self.assertEqual((at.x, distance), (500, 500))
        self.assertGreater(distance, allowed)

    def test_steady_drift_and_samples_of_one_tick_are_no_turn(self):
        self.assertEqual(turns(path(10, 20, 20, 30, 40), "x", self.LIMIT, self.STEP), [])

    def test_a_turn_at_the_near_edge_is_measured_from_zero(self):
        [(at, distance, _allowed)] = turns(path(60, 30, 5, 25), "x", self.LIMIT, self.STEP)
        self.assertEqual((at.x, distance), (5, 5))


class RgbImageTest(unittest.TestCase):
    def test_non_black_bounds_hold_every_coloured_pixel(self):
        image = canvas(10, 8, [(picture(["r"]), 2, 5), (picture(["g"]), 7, 1)])
        self.assertEqual(image.non_black_bounds(), (2, 1, 6, 5))
        self.assertIsNone(canvas(3, 3).non_black_bounds())

    def test_enlarged_makes_blocks(self):
        self.assertEqual(picture(["rg"]).enlarged(2), picture(["rrgg", "rrgg"]))


if __name__ == "__main__":
    unittest.main()
