#pragma once

#include "ByteSink.h"
#include "IndexedImage.h"

#include <string>
#include <vector>

namespace images {

enum class FileFormat {
    Bmp4,           // 4 bits per pixel Windows bitmap
    PngClearIndex0, // 4-bit palette PNG, index 0 transparent
};

struct Picture {
    std::string path; // relative to the output directory, '/' separated
    FileFormat format;
    IndexedImage image;
};

// Every picture the program ships, in a fixed order.
std::vector<Picture> buildPictures();

Bytes encode(const Picture& picture);

} // namespace images
