// The eleven views of the turning box: one warm palette that stands out on black, black
// around the box, the notice panel only where the front face shows, and face widths that
// follow 22.5-degree steps with the front face turning to the right.
#include "BmpFile.h"
#include "FaceSplit.h"
#include "SpritePalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace images::sprite;

enum class Faces { One, LeftNarrow, Equal, RightNarrow };
enum class Panel { None, Centred, OnRightFace, OnLeftFace };

struct ViewCase {
    const char* file;
    Faces faces;
    Panel panel;
};

// In turn order, 22.5 degrees apart. Steps 8 to 12 reuse Sides, 34, Corner and 14.
const ViewCase kViews[] = {
    {"ImageSkelbinFront.bmp", Faces::One, Panel::Centred},
    {"ImageSkelbinFront6.bmp", Faces::LeftNarrow, Panel::OnRightFace},
    {"ImageSkelbinRight.bmp", Faces::Equal, Panel::OnRightFace},
    {"ImageSkelbinFront7.bmp", Faces::RightNarrow, Panel::OnRightFace},
    {"ImageSkelbinSides.bmp", Faces::One, Panel::None},
    {"ImageSkelbin34.bmp", Faces::LeftNarrow, Panel::None},
    {"ImageSkelbinCorner.bmp", Faces::Equal, Panel::None},
    {"ImageSkelbin14.bmp", Faces::RightNarrow, Panel::None},
    {"ImageSkelbinFront8.bmp", Faces::LeftNarrow, Panel::OnLeftFace},
    {"ImageSkelbinLeft.bmp", Faces::Equal, Panel::OnLeftFace},
    {"ImageSkelbinFront5.bmp", Faces::RightNarrow, Panel::OnLeftFace},
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.file;
}

// Share of the box width taken by the left face: sin a / (sin a + cos a) for a turn of
// a = 22.5 degrees past a face, seen from afar; the nearby eye shifts it a little.
constexpr double kNarrowShare = 0.293;
constexpr double kShareTolerance = 0.05;
constexpr int kMinPanelPixels = 150;
// A band of rows below the panel and above the box's foot.
constexpr int kBandTop = 192;

bool isPanel(std::uint8_t index) {
    return index >= kPlateFirst && index <= kInk;
}

int shadeOf(std::uint8_t index) {
    if (index == kBackground) {
        return 0;
    }
    if (index >= kBodyFirst && index < kBodyFirst + kBodyShades) {
        return index - kBodyFirst + 1;
    }
    return -100; // the band must show the body only; this wrecks any measurement if not
}

// WCAG's relative luminance and contrast ratio: what the eye makes of a colour against
// another, here of the box's faces against the black screen.
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(BmpColour c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double contrast(double lighter, double darker) {
    return (lighter + 0.05) / (darker + 0.05);
}
// Graphics need 3:1 against their background to be made out, text 4.5:1.
constexpr double kFaceOnBlack = 3.0;
constexpr double kInkOnPlate = 4.5;
// Every plate shade, even on the darkest face, is light.
constexpr double kLightPlate = 0.3;

std::string caseName(const testing::TestParamInfo<ViewCase>& info) {
    std::string name = info.param.file;
    name = name.substr(std::string("ImageSkelbin").size());
    return "View" + name.substr(0, name.find('.'));
}

class SpriteView : public testing::TestWithParam<ViewCase> {
protected:
    void SetUp() override { view_ = readBmp(assetPath(GetParam().file)); }
    BmpFile view_;
};

TEST(SpriteSet, ElevenViewsShareOnePaletteWithBlackFirst) {
    const BmpFile first = readBmp(assetPath(kViews[0].file));
    ASSERT_EQ(first.palette.size(), 16u);
    EXPECT_EQ(first.palette[kBackground], (BmpColour{0, 0, 0}));
    for (const ViewCase& v : kViews) {
        EXPECT_EQ(readBmp(assetPath(v.file)).palette, first.palette) << v.file;
    }
}

TEST(SpriteSet, WarmBodyDarkerTrimAndALightPanelWithDarkLines) {
    const std::vector<BmpColour> palette = readBmp(assetPath(kViews[0].file)).palette;
    ASSERT_EQ(palette.size(), 16u);
    double previous = 0;
    double darkestBody = 1;
    for (int i = kBodyFirst; i < kBodyFirst + kBodyShades; ++i) {
        const BmpColour c = palette[static_cast<std::size_t>(i)];
        EXPECT_TRUE(c.r > c.g && c.g > c.b) << "body shade " << i << " is not warm";
        EXPECT_GT(luminance(c), previous) << "body ramp not dark to light at " << i;
        previous = luminance(c);
        darkestBody = std::min(darkestBody, luminance(c));
    }
    for (int i = kFrameFirst; i < kFrameFirst + kFrameShades; ++i) {
        EXPECT_LT(luminance(palette[static_cast<std::size_t>(i)]), darkestBody)
            << "frame shade " << i << " is not darker than the body";
    }
    const double ink = luminance(palette[kInk]);
    for (int i = kPlateFirst; i < kPlateFirst + kPlateShades; ++i) {
        const double plate = luminance(palette[static_cast<std::size_t>(i)]);
        EXPECT_GE(plate, kLightPlate) << "plate shade " << i;
        EXPECT_GE(contrast(plate, ink), kInkOnPlate) << "plate shade " << i;
    }
}

TEST(SpriteSet, BoxIsCentredOverTheWholeTurn) {
    int left = 1 << 20;
    int right = -1;
    int top = 1 << 20;
    int bottom = -1;
    int width = 0;
    int height = 0;
    for (const ViewCase& v : kViews) {
        const BmpFile view = readBmp(assetPath(v.file));
        width = view.width;
        height = view.height;
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x) {
                if (view.at(x, y) != kBackground) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
    }
    ASSERT_GE(right, 0) << "all views are empty";
    const int leftMargin = left;
    const int rightMargin = width - 1 - right;
    const int topMargin = top;
    const int bottomMargin = height - 1 - bottom;
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1);
    EXPECT_LE(std::abs(topMargin - bottomMargin), 1);
    // The widest view fills the width and the box fills the height, but neither touches
    // the edge.
    EXPECT_GE(std::min({leftMargin, rightMargin, topMargin, bottomMargin}), 1);
    EXPECT_LE(std::min(leftMargin + rightMargin, topMargin + bottomMargin), 8);
}

TEST_P(SpriteView, StandsOnBlackWithAMargin) {
    std::vector<std::pair<int, int>> notBlack;
    for (int x = 0; x < view_.width; ++x) {
        for (int y : {0, view_.height - 1}) {
            if (view_.at(x, y) != kBackground) {
                notBlack.emplace_back(x, y);
            }
        }
    }
    for (int y = 0; y < view_.height; ++y) {
        for (int x : {0, view_.width - 1}) {
            if (view_.at(x, y) != kBackground) {
                notBlack.emplace_back(x, y);
            }
        }
    }
    EXPECT_TRUE(notBlack.empty()) << notBlack.size() << " border pixels are not black";
}

TEST_P(SpriteView, NoticePanelShowsExactlyWhereTheFrontFaceDoes) {
    int panel = 0;
    int plate = 0;
    int ink = 0;
    double sumY = 0;
    for (int y = 0; y < view_.height; ++y) {
        for (int x = 0; x < view_.width; ++x) {
            const std::uint8_t i = view_.at(x, y);
            if (isPanel(i)) {
                ++panel;
                sumY += y + 0.5;
            }
            plate += (i >= kPlateFirst && i < kPlateFirst + kPlateShades) ? 1 : 0;
            ink += i == kInk ? 1 : 0;
        }
    }
    if (GetParam().panel == Panel::None) {
        EXPECT_EQ(panel, 0);
        return;
    }
    EXPECT_GE(panel, kMinPanelPixels);
    EXPECT_GT(plate, 0);
    EXPECT_GT(ink, 0) << "the panel shows no lines";
    // The notice hangs in the upper half: a picture stored upside down would fail here.
    EXPECT_LT(sumY / panel, view_.height / 2.0);
}

TEST_P(SpriteView, FaceWidthsAndPanelFollowTheTurn) {
    const ViewCase& c = GetParam();
    const FaceSplit split = splitFaces(view_, kBandTop, shadeOf);

    switch (c.faces) {
    case Faces::One:
        EXPECT_FALSE(split.edge) << "a second face at column " << split.edge.value_or(-1);
        break;
    case Faces::LeftNarrow:
    case Faces::Equal:
    case Faces::RightNarrow: {
        ASSERT_TRUE(split.edge) << "no edge between two faces; strongest shade step "
                                << split.strongestStep;
        const double expected = c.faces == Faces::LeftNarrow ? kNarrowShare
                                : c.faces == Faces::Equal    ? 0.5
                                                             : 1.0 - kNarrowShare;
        EXPECT_NEAR(split.leftShare(), expected, kShareTolerance)
            << "box " << split.left << ".." << split.right << ", edge " << *split.edge;
        break;
    }
    }

    if (c.panel == Panel::None) {
        return;
    }
    double sumX = 0;
    int count = 0;
    for (int y = 0; y < view_.height; ++y) {
        for (int x = 0; x < view_.width; ++x) {
            if (isPanel(view_.at(x, y))) {
                sumX += x + 0.5;
                ++count;
            }
        }
    }
    ASSERT_GT(count, 0);
    const double panelX = sumX / count;
    switch (c.panel) {
    case Panel::Centred:
        EXPECT_NEAR(panelX, view_.width / 2.0, 1.0);
        break;
    case Panel::OnRightFace:
        ASSERT_TRUE(split.edge);
        EXPECT_GT(panelX, *split.edge);
        break;
    case Panel::OnLeftFace:
        ASSERT_TRUE(split.edge);
        EXPECT_LT(panelX, *split.edge);
        break;
    case Panel::None:
        break;
    }
}

TEST_P(SpriteView, EveryFaceStandsOutOnBlack) {
    const FaceSplit split = splitFaces(view_, kBandTop, shadeOf);
    // Each face's columns, a little away from its outline and from the edge between faces.
    constexpr int kInset = 2;
    std::vector<std::pair<int, int>> faces;
    if (split.edge) {
        faces = {{split.left + kInset, *split.edge - kInset},
                 {*split.edge + kInset, split.right - kInset}};
    } else {
        faces = {{split.left + kInset, split.right - kInset}};
    }
    for (auto [from, to] : faces) {
        ASSERT_LT(from, to);
        double sum = 0;
        int count = 0;
        for (int y = kBandTop; y < view_.height; ++y) {
            for (int x = from; x < to; ++x) {
                if (view_.at(x, y) == kBackground) {
                    continue; // below the foot
                }
                sum += luminance(view_.colourAt(x, y));
                ++count;
            }
        }
        ASSERT_GT(count, 0);
        EXPECT_GE(contrast(sum / count, 0.0), kFaceOnBlack)
            << "face at columns " << from << ".." << to;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, SpriteView, testing::ValuesIn(kViews), caseName);

} // namespace
