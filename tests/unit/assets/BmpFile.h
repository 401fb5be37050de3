#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A small, strict reader for the uncompressed palette bitmaps the program ships, kept
// apart from the generator's writer so that the two check each other.
struct BmpColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const BmpColour&) const = default;
};

struct BmpFile {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::vector<BmpColour> palette;
    std::vector<std::uint8_t> indices; // row by row, top row first

    std::uint8_t at(int x, int y) const {
        return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
    BmpColour colourAt(int x, int y) const { return palette.at(at(x, y)); }
};

// Throws std::runtime_error saying what is wrong with the file.
BmpFile readBmp(const std::filesystem::path& path);

std::filesystem::path assetPath(const std::string& name);
