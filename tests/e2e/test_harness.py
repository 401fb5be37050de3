"""The harness's own judges: if these accepted wrong input, the end-to-end tests would too."""

import struct
import unittest

from inifile import section_values
from spritecycle import CYCLE, CycleError, CycleFollower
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


if __name__ == "__main__":
    unittest.main()
