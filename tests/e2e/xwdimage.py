"""Decodes the screenshots xwd writes (XWD version 7, ZPixmap, 24 or 32 bits per pixel)."""

import struct

from rgbimage import BYTES_PER_PIXEL, RgbImage

HEADER_FIELDS = 25
HEADER_BYTES = HEADER_FIELDS * 4
XWD_FILE_VERSION = 7
Z_PIXMAP = 2
LSB_FIRST = 0
COLOR_ENTRY_BYTES = 12
SUPPORTED_BITS_PER_PIXEL = (24, 32)
CHANNEL_MASK = 0xFF


class XwdError(ValueError):
    pass


def _channel_byte(mask, bytes_per_pixel, lsb_first):
    """Where in a pixel's bytes a channel lies; only whole-byte channels are supported."""
    for index in range(bytes_per_pixel):
        if mask == CHANNEL_MASK << (8 * index):
            return index if lsb_first else bytes_per_pixel - 1 - index
    raise XwdError(f"colour mask {mask:#x} is not one whole byte")


def decode_xwd(data):
    if len(data) < HEADER_BYTES:
        raise XwdError(f"{len(data)} bytes is too short for an XWD header")
    # xwd always writes its header most significant byte first.
    fields = struct.unpack(">25I", data[:HEADER_BYTES])
    (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _bitmap_unit, _bit_order, _bitmap_pad, bits_per_pixel, bytes_per_line, _visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _colormap_entries, ncolors) = fields[:20]
    if version != XWD_FILE_VERSION:
        raise XwdError(f"XWD version {version}, expected {XWD_FILE_VERSION}")
    if pixmap_format != Z_PIXMAP:
        raise XwdError(f"pixmap format {pixmap_format}, only ZPixmap is supported")
    if bits_per_pixel not in SUPPORTED_BITS_PER_PIXEL:
        raise XwdError(f"{bits_per_pixel} bits per pixel is not supported")

    pixel_bytes = bits_per_pixel // 8
    row_bytes = width * pixel_bytes
    if bytes_per_line < row_bytes:
        raise XwdError(f"{bytes_per_line} bytes per line cannot hold {width} pixels")
    start = header_size + ncolors * COLOR_ENTRY_BYTES
    end = start + bytes_per_line * height
    if len(data) < end:
        raise XwdError(f"image data cut short: {len(data)} bytes, need {end}")

    if bytes_per_line == row_bytes:
        pixels = data[start:end]
    else:
        rows = (start + row * bytes_per_line for row in range(height))
        pixels = b"".join(data[first:first + row_bytes] for first in rows)

    lsb_first = byte_order == LSB_FIRST
    rgb = bytearray(width * height * BYTES_PER_PIXEL)
    for channel, mask in enumerate((red_mask, green_mask, blue_mask)):
        offset = _channel_byte(mask, pixel_bytes, lsb_first)
        rgb[channel::BYTES_PER_PIXEL] = pixels[offset::pixel_bytes]
    return RgbImage(width, height, rgb)
