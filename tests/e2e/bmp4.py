"""Reads the program's pictures: uncompressed Windows bitmaps of 4 bits per pixel."""

import struct

from rgbimage import RgbImage

FILE_HEADER_BYTES = 14
INFO_HEADER_BYTES = 40
BITS_PER_PIXEL = 4
BI_RGB = 0
PALETTE_ENTRY_BYTES = 4
MAX_COLORS = 16


class BmpError(ValueError):
    pass


def read_bmp4(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < FILE_HEADER_BYTES + INFO_HEADER_BYTES:
        raise BmpError(f"{path}: not a Windows bitmap")
    pixel_offset, = struct.unpack_from("<I", data, 10)
    (header_size, width, signed_height, _planes, bits, compression, _image_size, _xppm, _yppm,
     colors_used, _important) = struct.unpack_from("<IiiHHIIiiII", data, FILE_HEADER_BYTES)
    if header_size < INFO_HEADER_BYTES or bits != BITS_PER_PIXEL or compression != BI_RGB:
        raise BmpError(f"{path}: only uncompressed 4-bit bitmaps are read "
                       f"(header {header_size}, {bits} bits, compression {compression})")
    colors = colors_used or MAX_COLORS
    palette_start = FILE_HEADER_BYTES + header_size
    palette = []
    for i in range(colors):
        blue, green, red = data[palette_start + i * PALETTE_ENTRY_BYTES:
                                palette_start + i * PALETTE_ENTRY_BYTES + 3]
        palette.append(bytes((red, green, blue)))

    height = abs(signed_height)
    bottom_up = signed_height > 0
    stride = (width * BITS_PER_PIXEL + 31) // 32 * 4
    if len(data) < pixel_offset + stride * height:
        raise BmpError(f"{path}: pixel data cut short")
    rows = []
    for y in range(height):
        stored = height - 1 - y if bottom_up else y
        row = data[pixel_offset + stored * stride:pixel_offset + (stored + 1) * stride]
        pixels = bytearray()
        for x in range(width):
            byte = row[x // 2]
            index = byte >> 4 if x % 2 == 0 else byte & 0x0F
            if index >= colors:
                raise BmpError(f"{path}: colour index {index} outside a {colors}-colour palette")
            pixels += palette[index]
        rows.append(bytes(pixels))
    return RgbImage(width, height, b"".join(rows))
