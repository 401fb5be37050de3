// The icon at every size: square, the same 16 colours throughout, a clear surround and an
// opaque middle; the 32-pixel PNG is the 32-pixel bitmap.
#include "BmpFile.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

using Rgb = std::tuple<int, int, int>;

// An unreadable file gives a null image rather than an exception, so callers check isNull before
// looking at pixels.
QImage loadPng(int size) {
    const std::string name = "icons/vantusav-" + std::to_string(size) + ".png";
    return QImage(QString::fromStdString(assetPath(name).string()));
}

// Takes the palette, not the pixels, so a colour that no pixel uses is allowed too. Repeated
// entries collapse in the set.
std::set<Rgb> bitmapColours() {
    std::set<Rgb> colours;
    for (const BmpColour& c : readBmp(assetPath("icons/vantusav-32.bmp")).palette) {
        colours.insert({c.r, c.g, c.b});
    }
    return colours;
}

class IconPng : public testing::TestWithParam<int> {};

TEST_P(IconPng, IsSquareInTheBitmapsColoursWithClearCorners) {
    const int size = GetParam();
    const QImage icon = loadPng(size);
    ASSERT_FALSE(icon.isNull()) << "Qt cannot read the " << size << " px icon";
    EXPECT_EQ(icon.width(), size);
    EXPECT_EQ(icon.height(), size);

    const std::set<Rgb> allowed = bitmapColours();
    int foreign = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QColor c = icon.pixelColor(x, y);
            // A fully transparent pixel shows no colour, so its stored one is ignored; a partly
            // transparent pixel still has to match.
            if (c.alpha() != 0 && allowed.count({c.red(), c.green(), c.blue()}) == 0) {
                ++foreign;
            }
        }
    }
    EXPECT_EQ(foreign, 0) << "colours outside the icon's 16";

    // The first element spells out std::pair so that the list's type can be deduced; the braced
    // ones convert to it.
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        EXPECT_EQ(icon.pixelColor(x, y).alpha(), 0) << "corner " << x << "," << y;
    }
    // For even sizes there is no single middle pixel; this takes the lower right of the four, (8,
    // 8) at size 16.
    EXPECT_EQ(icon.pixelColor(size / 2, size / 2).alpha(), 255);
}

INSTANTIATE_TEST_SUITE_P(Assets, IconPng, testing::Values(16, 22, 24, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int>& info) {
                             // Without this, cases would be named by position; "Size48" tells at
                             // once which icon failed.
                             return "Size" + std::to_string(info.param);
                         });

// Ties the two formats together pixel by pixel. Where the PNG is clear, the bitmap must be black;
// at any other alpha the red, green and blue must be equal.
TEST(IconBitmap, MatchesTheSameSizedPngWhereverThatIsOpaque) {
    const BmpFile bmp = readBmp(assetPath("icons/vantusav-32.bmp"));
    const QImage png = loadPng(32);
    ASSERT_FALSE(png.isNull());
    int differing = 0;
    int clear = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QColor p = png.pixelColor(x, y);
            const BmpColour b = bmp.colourAt(x, y);
            if (p.alpha() == 0) {
                ++clear;
                // The bitmap has no alpha: its surround is black.
                differing += (b == BmpColour{0, 0, 0}) ? 0 : 1;
            } else if (p.red() != b.r || p.green() != b.g || p.blue() != b.b) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // Shows that the clear branch was really taken: a PNG with no transparent pixel would
    // otherwise pass without testing the black surround.
    EXPECT_GT(clear, 0);
}

} // namespace
