"""An 8-bit RGB picture in memory: rows top-down, three bytes per pixel."""

BYTES_PER_PIXEL = 3
BLACK = (0, 0, 0)


class RgbImage:
    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * BYTES_PER_PIXEL:
            raise ValueError(
                f"{width}x{height} picture needs {width * height * BYTES_PER_PIXEL} bytes, "
                f"got {len(rgb)}")
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)

    def pixel(self, x, y):
        start = (y * self.width + x) * BYTES_PER_PIXEL
        return tuple(self.rgb[start:start + BYTES_PER_PIXEL])

    def crop(self, x, y, width, height):
        """The region at x, y; it must lie wholly inside the picture."""
        if x < 0 or y < 0 or width < 0 or height < 0 or \
                x + width > self.width or y + height > self.height:
            raise ValueError(f"region {width}x{height}+{x}+{y} is not inside "
                             f"{self.width}x{self.height}")
        stride = self.width * BYTES_PER_PIXEL
        left = x * BYTES_PER_PIXEL
        right = left + width * BYTES_PER_PIXEL
        rows = (self.rgb[row * stride + left:row * stride + right] for row in range(y, y + height))
        return RgbImage(width, height, b"".join(rows))

    def is_uniform(self, color):
        return self.rgb == bytes(color) * (self.width * self.height)

    def differing_pixels(self, other):
        """How many pixels differ from a picture of the same size."""
        if (self.width, self.height) != (other.width, other.height):
            raise ValueError("pictures of different sizes")
        if self.rgb == other.rgb:
            return 0
        a, b = self.rgb, other.rgb
        return sum(1 for i in range(0, len(a), BYTES_PER_PIXEL)
                   if a[i:i + BYTES_PER_PIXEL] != b[i:i + BYTES_PER_PIXEL])

    def __eq__(self, other):
        return isinstance(other, RgbImage) and (self.width, self.height, self.rgb) == (
            other.width, other.height, other.rgb)

    def __hash__(self):
        return hash((self.width, self.height, self.rgb))

    def non_black_bounds(self):
        """(x, y, width, height) of the smallest rectangle holding every pixel that is not
        black; None for a plain black picture."""
        stride = self.width * BYTES_PER_PIXEL
        black_row = bytes(stride)
        rows = [y for y in range(self.height)
                if self.rgb[y * stride:(y + 1) * stride] != black_row]
        if not rows:
            return None
        left, right = self.width, -1
        for y in rows:
            row = self.rgb[y * stride:(y + 1) * stride]
            # A pixel is black when all three of its bytes are zero.
            left = min(left, (stride - len(row.lstrip(b"\0"))) // BYTES_PER_PIXEL)
            right = max(right, (len(row.rstrip(b"\0")) - 1) // BYTES_PER_PIXEL)
        return left, rows[0], right - left + 1, rows[-1] - rows[0] + 1

    def masked(self, rects):
        """The picture as only these regions (x, y, width, height) show it: black elsewhere."""
        stride = self.width * BYTES_PER_PIXEL
        rows = []
        for y in range(self.height):
            row = bytearray(stride)
            for rx, ry, rw, rh in rects:
                if ry <= y < ry + rh:
                    left = max(rx, 0) * BYTES_PER_PIXEL
                    right = min(rx + rw, self.width) * BYTES_PER_PIXEL
                    row[left:right] = self.rgb[y * stride + left:y * stride + right]
            rows.append(bytes(row))
        return RgbImage(self.width, self.height, b"".join(rows))

    def enlarged(self, factor):
        """Each pixel as a factor x factor block: the picture as nearest-neighbour scaling shows
        it."""
        stride = self.width * BYTES_PER_PIXEL
        rows = []
        for y in range(self.height):
            row = self.rgb[y * stride:(y + 1) * stride]
            wide = b"".join(row[i:i + BYTES_PER_PIXEL] * factor for i in range(0, stride,
                                                                               BYTES_PER_PIXEL))
            rows.extend([wide] * factor)
        return RgbImage(self.width * factor, self.height * factor, b"".join(rows))
