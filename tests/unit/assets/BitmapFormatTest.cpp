// Every shipped bitmap is a 4-bit, 16-colour, uncompressed BMP of its fixed size, and an
// independent decoder (Qt's) sees the same pixels as our reader.
#include "BmpFile.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// One asset, named relative to the assets directory, with the size it must have in pixels.
struct BitmapCase {
    const char* file;
    int width;
    int height;
};

constexpr int kSpriteW = 135;
constexpr int kSpriteH = 269;

const BitmapCase kBitmaps[] = {
    {"ImageSkelbinFront.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbinFront5.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbinFront6.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbinFront7.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbinFront8.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbinRight.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbinLeft.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbinSides.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbinCorner.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbin34.bmp", kSpriteW, kSpriteH},
    {"ImageSkelbin14.bmp", kSpriteW, kSpriteH},
    {"ImageVantu.bmp", 180, 100},
    {"Speaker.bmp", 16, 16},
    {"icons/vantusav-32.bmp", 32, 32},
};

void PrintTo(const BitmapCase& c, std::ostream* os) {
    *os << c.file;
}

// Test names may hold only letters, digits and underscores and must be unique within the suite.
// Copying stops at the first dot, and other characters are dropped: "icons/vantusav-32.bmp"
// becomes "iconsvantusav32". Two files that differ only in punctuation or extension would collide.
std::string caseName(const testing::TestParamInfo<BitmapCase>& info) {
    std::string name;
    for (const char* c = info.param.file; *c != '\0' && *c != '.'; ++c) {
        // isalnum is undefined for negative values, which a plain char can have, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += *c;
        }
    }
    return name;
}

class ShippedBitmap : public testing::TestWithParam<BitmapCase> {};

TEST_P(ShippedBitmap, IsSixteenColoursAtFourBitsOfItsSize) {
    const BitmapCase& c = GetParam();
    // readBmp throws on a malformed file, which googletest reports as a failure of this case.
    const BmpFile bmp = readBmp(assetPath(c.file));
    EXPECT_EQ(bmp.width, c.width);
    EXPECT_EQ(bmp.height, c.height);
    EXPECT_EQ(bmp.bitsPerPixel, 4);
    EXPECT_EQ(bmp.compression, 0u);
    // The reader fills in 16 when the header's colour count is zero, so both ways of declaring a
    // full 4-bit palette pass.
    EXPECT_EQ(bmp.palette.size(), 16u);
}

TEST_P(ShippedBitmap, QtDecodesTheSamePixels) {
    const BitmapCase& c = GetParam();
    const BmpFile bmp = readBmp(assetPath(c.file));
    const QImage image(QString::fromStdString(assetPath(c.file).string()));
    ASSERT_FALSE(image.isNull()) << "Qt cannot read " << c.file;
    // Sizes must agree before the loop, which walks our dimensions and would otherwise ask Qt for
    // pixels outside its image.
    ASSERT_EQ(image.width(), bmp.width);
    ASSERT_EQ(image.height(), bmp.height);
    // Mismatches are counted and checked once, since a sprite has 135 x 269 = 36315 pixels and a
    // wrong palette entry could otherwise flood the log.
    int mismatches = 0;
    for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
            const QColor q = image.pixelColor(x, y);
            const BmpColour ours = bmp.colourAt(x, y);
            if (q.red() != ours.r || q.green() != ours.g || q.blue() != ours.b) {
                ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedBitmap, testing::ValuesIn(kBitmaps), caseName);

} // namespace
