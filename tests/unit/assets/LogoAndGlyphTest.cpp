// The title logo is lettering on black; the button glyph is a grey speaker with blue
// waves on dark yellow, with its background colour in the bottom-left corner.
#include "BmpFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

bool isBlack(BmpColour c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}
bool isGrey(BmpColour c) {
    return c.r == c.g && c.g == c.b && c.r >= 96 && c.r <= 224;
}
bool isBlue(BmpColour c) {
    return c.b >= 128 && c.r < c.b / 2 && c.g < c.b / 2;
}
bool isDarkYellow(BmpColour c) {
    return c.r >= 96 && c.r <= 176 && std::abs(c.r - c.g) <= 16 && c.b < c.r / 4;
}

std::map<int, int> colourCounts(const BmpFile& bmp) {
    std::map<int, int> counts;
    for (std::uint8_t i : bmp.indices) {
        ++counts[i];
    }
    return counts;
}

TEST(TitleLogo, IsLetteringOnBlack) {
    const BmpFile logo = readBmp(assetPath("ImageVantu.bmp"));
    int lettering = 0;
    int blackBorder = 0;
    int border = 0;
    for (int y = 0; y < logo.height; ++y) {
        for (int x = 0; x < logo.width; ++x) {
            const bool black = isBlack(logo.colourAt(x, y));
            lettering += black ? 0 : 1;
            if (x == 0 || y == 0 || x == logo.width - 1 || y == logo.height - 1) {
                ++border;
                blackBorder += black ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(blackBorder, border) << "letters run into the edge";
    const double share = double(lettering) / (logo.width * logo.height);
    EXPECT_GT(share, 0.2) << "hardly any lettering";
    EXPECT_LT(share, 0.7) << "not on a black background";

    // Two lines of letters: a mostly black gap separates an upper and a lower band.
    std::vector<int> perRow(static_cast<std::size_t>(logo.height));
    for (int y = 0; y < logo.height; ++y) {
        for (int x = 0; x < logo.width; ++x) {
            perRow[static_cast<std::size_t>(y)] += isBlack(logo.colourAt(x, y)) ? 0 : 1;
        }
    }
    const auto middle = perRow.begin() + logo.height / 3;
    const auto gap = std::min_element(middle, perRow.begin() + 2 * logo.height / 3);
    const int busiest = *std::max_element(perRow.begin(), perRow.end());
    EXPECT_LT(*gap, busiest / 4) << "no gap between the two lines";
}

TEST(ButtonGlyph, IsAGreySpeakerWithBlueWavesOnDarkYellow) {
    const BmpFile glyph = readBmp(assetPath("Speaker.bmp"));
    const BmpColour corner = glyph.colourAt(0, glyph.height - 1);
    EXPECT_TRUE(isDarkYellow(corner))
        << "bottom-left " << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);

    // The corner's colour is the background: the most common colour, and on all the border
    // except where the waves reach the right edge.
    const auto counts = colourCounts(glyph);
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto a, auto b) { return a.second < b.second; });
    EXPECT_EQ(glyph.palette.at(static_cast<std::size_t>(most->first)), corner);
    for (int x = 0; x < glyph.width; ++x) {
        EXPECT_EQ(glyph.colourAt(x, 0), corner) << "top row, column " << x;
        EXPECT_EQ(glyph.colourAt(x, glyph.height - 1), corner) << "bottom row, column " << x;
    }

    int grey = 0;
    int blue = 0;
    int blueLeftOfCentre = 0;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const BmpColour c = glyph.colourAt(x, y);
            grey += isGrey(c) ? 1 : 0;
            if (isBlue(c)) {
                ++blue;
                blueLeftOfCentre += x < glyph.width / 2 ? 1 : 0;
            }
        }
    }
    EXPECT_GE(grey, 12) << "no grey speaker";
    EXPECT_GE(blue, 12) << "no blue waves";
    EXPECT_EQ(blueLeftOfCentre, 0) << "the waves leave the speaker to the right";
}

} // namespace
