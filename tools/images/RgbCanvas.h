#pragma once

#include "ByteSink.h"
#include "IndexedImage.h"

namespace images {

// A truecolour picture for composing previews of the indexed pictures.
class RgbCanvas {
public:
    RgbCanvas(int width, int height, Rgb fill);

    int width() const { return width_; }
    int height() const { return height_; }
    const Bytes& bytes() const { return bytes_; }

    void fillRect(int x, int y, int w, int h, Rgb colour);
    // Copies `image` with its top-left corner at (x, y), each pixel as a scale x scale block.
    void blit(const IndexedImage& image, int x, int y, int scale);

private:
    void put(int x, int y, Rgb colour);

    int width_;
    int height_;
    Bytes bytes_;
};

} // namespace images
