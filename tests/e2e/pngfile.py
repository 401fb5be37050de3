"""Writes an RgbImage as a PNG file (8-bit RGB, no filtering)."""

import struct
import zlib

from rgbimage import BYTES_PER_PIXEL

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
BIT_DEPTH = 8
COLOR_TYPE_RGB = 2
FILTER_NONE = b"\x00"
COMPRESSION_LEVEL = 9


def _chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))


def png_bytes(image):
    stride = image.width * BYTES_PER_PIXEL
    raw = b"".join(FILTER_NONE + image.rgb[y * stride:(y + 1) * stride]
                   for y in range(image.height))
    header = struct.pack(">IIBBBBB", image.width, image.height, BIT_DEPTH, COLOR_TYPE_RGB, 0, 0, 0)
    return (PNG_SIGNATURE + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(raw, COMPRESSION_LEVEL)) + _chunk(b"IEND", b""))


def write_png(path, image):
    with open(path, "wb") as f:
        f.write(png_bytes(image))
