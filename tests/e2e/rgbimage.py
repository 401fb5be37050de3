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
