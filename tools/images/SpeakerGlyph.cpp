/*
 * Turns a drawing kept as rows of letters into an indexed image. drawSpeakerGlyph walks the rows
 * and colourOf maps each letter to a palette index. A mistake in a row's length or an unknown
 * letter throws when the glyph is drawn.
 */
#include "SpeakerGlyph.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace images {

namespace {

// The sixteen classic display colours.
const Palette kClassicColours = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// Y dark yellow (background), K black, D dark grey, G light grey, W white, B blue.
constexpr std::array<std::string_view, kGlyphSize> kArt = {
    "YYYYYYYYYYYYYYYY", "YYYYYYYYYYYYYYYY", "YYYYYYYYYYYBYYYY", "YYYYYYKYYYYYBYYY",
    "YYYYYKWKYYBYYBYY", "YYYYKWGKYYYBYYBY", "YKKKWGGKYBYYBYBY", "YKWWGGGKYYBYBYBY",
    "YKGGGGGKYYBYBYBY", "YKGGGGDKYYBYBYBY", "YKKKDGDKYBYYBYBY", "YYYYKDDKYYYBYYBY",
    "YYYYYKDKYYBYYBYY", "YYYYYYKYYYYYBYYY", "YYYYYYYYYYYBYYYY", "YYYYYYYYYYYYYYYY",
};

// The numbers are positions in kClassicColours, so reordering that table would recolour the glyph:
// 'Y' gives 3, which is {128, 128, 0}.
std::uint8_t colourOf(char code) {
    switch (code) {
    case 'Y':
        return 3;
    case 'K':
        return 0;
    case 'D':
        return 8;
    case 'G':
        return 7;
    case 'W':
        return 15;
    case 'B':
        return 12;
    default:
        throw std::logic_error("unknown colour code in the speaker glyph");
    }
}

} // namespace

IndexedImage drawSpeakerGlyph() {
    IndexedImage image(kGlyphSize, kGlyphSize, kClassicColours);
    for (int y = 0; y < kGlyphSize; ++y) {
        const std::string_view row = kArt[static_cast<std::size_t>(y)];
        // Checked before the inner loop, whose row access has no bounds check. A row left out of
        // kArt would be an empty view and fail here too.
        if (row.size() != kGlyphSize) {
            throw std::logic_error("speaker glyph row of the wrong length");
        }
        for (int x = 0; x < kGlyphSize; ++x) {
            image.set(x, y, colourOf(row[static_cast<std::size_t>(x)]));
        }
    }
    return image;
}

} // namespace images
